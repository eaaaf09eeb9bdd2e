/*
 * Keeps an ordered record of registration calls and renders it as text, one line per call. The
 * current unit has to be set before the calls it covers, since Record stamps it on the entry it
 * adds. The free functions at the end turn single arguments into the text that Record is given.
 * Entries and unit share one lock, which the Journal methods here take.
 */
#include "soap/Journal.h"

#include "soap/Flags.h"
#include "soap/TypeInfo.h"

namespace soap {

QString JournalEntry::Call() const {
  return operation + QLatin1Char('(') + arguments.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString JournalEntry::Text() const {
  // An empty unit is written as a dash so that the line keeps its columns, as in "2 - Op()
  // ignored".
  return QString::number(sequence) + QLatin1Char(' ') +
         (unit.isEmpty() ? QStringLiteral("-") : unit) + QLatin1Char(' ') + Call() +
         (changed ? QStringLiteral(" changed") : QStringLiteral(" ignored"));
}

void Journal::SetUnit(const QString& unit) {
  std::lock_guard guard(m_lock);
  m_unit = unit;
}

QString Journal::Unit() const {
  std::lock_guard guard(m_lock);
  return m_unit;
}

void Journal::Record(const char* operation, QStringList arguments, bool changed) {
  std::lock_guard guard(m_lock);
  JournalEntry e;
  // Numbers start at 1 and, being derived from the list size, start again after Clear.
  e.sequence = int(m_entries.size()) + 1;
  e.unit = m_unit;
  e.operation = QString::fromLatin1(operation);
  e.arguments = std::move(arguments);
  e.changed = changed;
  m_entries.push_back(std::move(e));
}

void Journal::Clear() {
  std::lock_guard guard(m_lock);
  m_entries.clear();
  m_unit.clear();
}

QString Journal::Text() const {
  std::lock_guard guard(m_lock);
  QString text;
  for (const JournalEntry& e : m_entries)
    text += e.Text() + QLatin1Char('\n');
  return text;
}

QString TypeArg(const TypeInfo& type) {
  return QString::fromUtf8(type.name.data(), qsizetype(type.name.size()));
}

QString QuoteArg(const QString& text) {
  if (!text.contains(QLatin1Char('\\')) && !text.contains(QLatin1Char('"'))) {
    return QLatin1Char('"') + text + QLatin1Char('"');
  }
  QString quoted = text;
  // Backslashes go first: done second, this step would double the ones just put before the quotes.
  quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  quoted.replace(QLatin1Char('"'), QStringLiteral("\\\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString FlagsArg(uint32_t flags) {
  return QLatin1Char('[') + FlagLetters(flags) + QLatin1Char(']');
}

}  // namespace soap
