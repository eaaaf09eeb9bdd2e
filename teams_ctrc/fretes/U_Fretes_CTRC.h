#pragma once

#include "hostapi/Fretes_CTRC.h"

#include <QString>

// Reopens the host's list with the form's state, company and date filters.
void ReabreListaFretes(TF_Fretes_CTRC** Form);

// The text with every carriage return and line feed replaced by a blank.
QString TrocaQuebrasPorEspaco(const QString& Texto);
// The same in place, over the `n` characters at `texto`.
void TrocaQuebrasPorEspaco(char16_t* texto, qsizetype n);
