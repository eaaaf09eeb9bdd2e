#include "soap/OptionText.h"

namespace soap {

QString OptionText(std::initializer_list<Option> options) {
  QString text;
  for (const auto& [key, value] : options) {
    if (value.isEmpty()) continue;
    text += text.isEmpty() ? QStringLiteral("[") : QStringLiteral(", ");
    text += key + QStringLiteral("=\"") + value + QLatin1Char('"');
  }
  if (!text.isEmpty()) text += QLatin1Char(']');
  return text;
}

QString OptionValue(const QString& text, const QString& key) {
  const QString marker = key + QStringLiteral("=\"");
  qsizetype at = 0;
  while ((at = text.indexOf(marker, at)) >= 0) {
    // A key starts the list or follows ", ".
    const bool starts =
        at > 0 && (text[at - 1] == QLatin1Char('[') || text[at - 1] == QLatin1Char(' '));
    const qsizetype from = at + marker.size();
    if (starts) {
      const qsizetype to = text.indexOf(QLatin1Char('"'), from);
      if (to >= 0) return text.mid(from, to - from);
    }
    at = from;
  }
  return {};
}

}  // namespace soap
