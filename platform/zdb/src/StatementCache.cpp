/*
 * Lends out compiled statements by their text: take moves an entry from the hash, give puts it
 * back, and in between the borrower alone holds the sqlite3 handle. A new schema generation
 * empties the cache.
 */
#include "StatementCache.h"

namespace zdb {

bool StatementCache::take(const QString& sql, std::uint64_t schemaGeneration, Entry* out) {
  if (schemaGeneration != generation_) {
    // Numeric and date columns may have changed: every translation is read anew.
    clear();
    generation_ = schemaGeneration;
    return false;
  }
  auto it = kept_.find(sql);
  if (it == kept_.end()) return false;
  *out = std::move(it->entry);
  kept_.erase(it);
  return true;
}

void StatementCache::give(const QString& sql, std::uint64_t schemaGeneration, Entry entry) {
  sqlite3_reset(entry.stmt);
  sqlite3_clear_bindings(entry.stmt);
  // Only take moves generation_ on, so an entry from another generation is finalized, not kept.
  if (schemaGeneration != generation_ || kept_.contains(sql)) {
    sqlite3_finalize(entry.stmt);
    return;
  }
  if (kept_.size() >= kMaxEntries) {
    auto oldest = kept_.begin();
    for (auto it = kept_.begin(); it != kept_.end(); ++it)
      if (it->lastUse < oldest->lastUse) oldest = it;
    // The hash owns its handles: finalize before erasing.
    sqlite3_finalize(oldest->entry.stmt);
    kept_.erase(oldest);
  }
  kept_.insert(sql, Kept{std::move(entry), ++uses_});
}

void StatementCache::clear() {
  for (const Kept& k : std::as_const(kept_))
    sqlite3_finalize(k.entry.stmt);
  kept_.clear();
}

}  // namespace zdb
