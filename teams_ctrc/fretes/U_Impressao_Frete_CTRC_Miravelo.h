#pragma once

#include "hostapi/Fretes_CTRC.h"

#include <QString>

// Prints the selected freight bills of the host's list on Miravelo's form, 36 lines a page.
void ImprimeFreteCTRCMiravelo(TF_Fretes_CTRC** Form);

// The charging type of the freight's invoice: its receivable titles' collection kind, "AV"
// when it has none.
QString TipoCobrancaFrete(double sequencialNotaFrete);
