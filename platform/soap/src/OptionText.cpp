/*
 * Writes and reads option lists of the form [key="value", key="value"]. Options with an empty
 * value are left out when writing, and a missing key reads as an empty string, so both sides treat
 * empty and absent alike.
 */
#include "soap/OptionText.h"

namespace soap {

QString OptionText(std::initializer_list<Option> options) {
  // Sized first: one allocation for the whole text.
  qsizetype size = 0;
  // The sum is exact, as the 2 counted for the first option covers both brackets: ReturnName with
  // return gives 2 + 10 + 3 + 6 = 21.
  for (const auto& [key, value] : options)
    if (!value.isEmpty()) size += 2 + key.size() + 3 + value.size();  // ", " or "[", key="value"
  if (size == 0) return {};
  QString text;
  text.reserve(size);
  for (const auto& [key, value] : options) {
    if (value.isEmpty()) continue;
    text.append(text.isEmpty() ? QLatin1String("[") : QLatin1String(", "));
    text.append(key).append(QLatin1String("=\"")).append(value).append(QLatin1Char('"'));
  }
  return text.append(QLatin1Char(']'));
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
    // Goes on past a rejected match: a search for Name hits inside ArrayItemName="x", but after an
    // m, which is no start of a key.
    at = from;
  }
  return {};
}

}  // namespace soap
