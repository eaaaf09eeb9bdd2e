#pragma once

#include "db/TQuery.h"
#include "hostapi/Fretes_CTRC.h"

#include <QString>

#include <unordered_map>
#include <unordered_set>
#include <vector>

// Prints the selected freight bills of the host's list on Miravelo's form, 36 lines a page.
void ImprimeFreteCTRCMiravelo(TF_Fretes_CTRC** Form);

// The charging type of a freight's invoice: its receivable titles' collection kind, "AV" when
// it has none. One object serves a whole print, its query prepared once.
class TipoCobranca {
 public:
  TipoCobranca();
  // Reads the types of these invoices ahead, those close to each other in one statement, so
  // that their bills need no query of their own. A failure leaves every invoice to its own
  // query.
  void LeAntes(std::vector<double> notas);
  QString De(double sequencialNotaFrete);

 private:
  TQuery m_query;
  TQuery m_lote;
  std::unordered_set<double> m_lidas;           // invoices read ahead
  std::unordered_map<double, QString> m_tipos;  // those of them with titles
};
QString TipoCobrancaFrete(double sequencialNotaFrete);
