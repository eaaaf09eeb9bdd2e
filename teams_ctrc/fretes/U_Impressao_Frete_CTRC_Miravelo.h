#pragma once

#include "db/TQuery.h"
#include "hostapi/Fretes_CTRC.h"

#include <QString>

// Prints the selected freight bills of the host's list on Miravelo's form, 36 lines a page.
void ImprimeFreteCTRCMiravelo(TF_Fretes_CTRC** Form);

// The charging type of a freight's invoice: its receivable titles' collection kind, "AV" when
// it has none. One object serves a whole print, its query prepared once.
class TipoCobranca {
 public:
  TipoCobranca();
  QString De(double sequencialNotaFrete);

 private:
  TQuery m_query;
};
QString TipoCobrancaFrete(double sequencialNotaFrete);
