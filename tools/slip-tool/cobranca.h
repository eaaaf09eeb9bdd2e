#pragma once

#include <QStringList>

// The remittance and return modes of the tool (--remessa, --retorno).
bool ArquivoDeCobranca(const QStringList& args);
int ExecutarArquivoDeCobranca(const QStringList& args);
