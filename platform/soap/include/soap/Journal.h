#pragma once

#include <QString>
#include <QStringList>

#include <mutex>
#include <vector>

// Ordered record of the registration calls made on a pair of registries: what the tests and
// the contract-journal tool compare. Every call is recorded, also one that changed nothing.
namespace soap {

struct TypeInfo;

struct JournalEntry {
  int sequence = 0;  // 1-based, across both registries
  QString unit;      // contract unit that made the call, empty outside a unit
  QString operation;
  QStringList arguments;  // formatted: type names bare, texts quoted, flags as [letters]
  bool changed = false;

  QString Call() const;  // RegisterXSInfo(responseTO, "urn:x", "responseTO", "")
  QString Text() const;  // "12 WS_PamCard RegisterXSInfo(...) changed"
};

class Journal {
 public:
  void SetUnit(const QString& unit);
  QString Unit() const;

  void Record(const char* operation, QStringList arguments, bool changed);
  // Not to be read while another thread registers.
  const std::vector<JournalEntry>& Entries() const { return m_entries; }
  void Clear();
  QString Text() const;  // one line per call

 private:
  mutable std::mutex m_lock;
  QString m_unit;
  std::vector<JournalEntry> m_entries;
};

// Argument formatting shared by the registries.
QString QuoteArg(const QString& text);
QString FlagsArg(uint32_t flags);
QString TypeArg(const TypeInfo& type);  // the type's own name
inline QString BoolArg(bool value) {
  return value ? QStringLiteral("True") : QStringLiteral("False");
}

}  // namespace soap
