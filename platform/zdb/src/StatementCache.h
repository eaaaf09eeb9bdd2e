#pragma once

#include <sqlite3.h>

#include <QHash>
#include <QString>
#include <cstdint>

#include "Translator.h"

namespace zdb {

// The product's own statements, kept translated and compiled between uses by one connection:
// the same text run thousands of times (a key list filled one value at a time) is read once.
// An entry is lent to one statement at a time and comes back reset, with no value bound.
class StatementCache {
 public:
  struct Entry {
    Translation tr;
    sqlite3_stmt* stmt = nullptr;
    QString logged;
  };

  StatementCache() = default;
  StatementCache(const StatementCache&) = delete;
  StatementCache& operator=(const StatementCache&) = delete;
  ~StatementCache() { clear(); }

  // The entry kept for the text, taken out; none when there is none or the schemas it was
  // translated against have changed since (`schemaGeneration`).
  bool take(const QString& sql, std::uint64_t schemaGeneration, Entry* out);
  // Keeps the entry for its text, reset; finalizes it where one is kept already.
  void give(const QString& sql, std::uint64_t schemaGeneration, Entry entry);
  void clear();

 private:
  struct Kept {
    Entry entry;
    std::uint64_t lastUse = 0;
  };
  static constexpr int kMaxEntries = 64;
  QHash<QString, Kept> kept_;
  std::uint64_t generation_ = 0;
  std::uint64_t uses_ = 0;
};

}  // namespace zdb
