#include "JournalReport.h"

#include <QHash>

namespace contractjournal {

const QStringList& CallKinds() {
  static const QStringList kinds{"RegisterInterface",     "RegisterDefaultSOAPAction",
                                 "RegisterInvokeOptions", "RegisterMethodInfo",
                                 "RegisterParamInfo",     "RegisterXSClass",
                                 "RegisterXSInfo",        "RegisterExternalPropName"};
  return kinds;
}

QString FullReport(const soap::Journal& journal) {
  return journal.Text();
}

QString SummaryReport(const soap::Journal& journal, const QStringList& units) {
  QHash<QString, QHash<QString, int>> counts;
  for (const soap::JournalEntry& e : journal.Entries())
    ++counts[e.unit][e.operation];
  QString text;
  for (const QString& unit : units) {
    const QHash<QString, int>& byKind = counts.value(unit);
    int total = 0;
    for (int n : byKind)
      total += n;
    QString line = unit + QLatin1Char(' ') + QString::number(total);
    for (const QString& kind : CallKinds()) {
      line += QLatin1Char(' ') + kind + QLatin1Char('=') + QString::number(byKind.value(kind));
    }
    text += line + QLatin1Char('\n');
  }
  return text;
}

}  // namespace contractjournal
