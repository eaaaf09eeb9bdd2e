// SQLite's allocator with a count: the allocations made on a thread while an interactive
// statement runs there are charged to that statement's budget.
#include "MemoryBudget.h"

#include <atomic>

#include "Internal.h"
#include "ServerErrors.h"

namespace zdb {

namespace {

sqlite3_mem_methods gBase;
// Scopes open in the process: with none, an allocation costs SQLite's own and one load.
std::atomic<int> gScopes{0};
thread_local MemoryBudget::Scope* tScope = nullptr;
thread_local bool tTemporary = false;  // the allocation under way holds a temporary file

}  // namespace

struct BudgetAllocator {
  static MemoryBudget::Scope* scope() {
    return gScopes.load(std::memory_order_relaxed) ? tScope : nullptr;
  }

  // Whether an allocation growing the count by `grow` bytes may go ahead.
  static bool allow(MemoryBudget::Scope* s, std::int64_t grow) {
    MemoryBudget* b = s->budget_;
    ConnectionData* cd = s->cd_;
    const bool over = grow > 0 && b->used_ + grow > b->limit_;
    if (over && !cd->outOfMemory) {
      cd->outOfMemory = true;
      const qint64 mb = b->limit_ / (1024 * 1024);
      if (cd->refusal.isEmpty())
        cd->refusal =
            tTemporary
                ? errorText(ServerError::TempFullInStatement,
                            QStringLiteral("%1 in tablespace TEMP (an interactive statement may "
                                           "use %2 MB)")
                                .arg((grow + 8191) / 8192)
                                .arg(mb))
                : errorText(ServerError::OutOfMemoryInStatement,
                            QStringLiteral("%1 bytes (an interactive statement may use %2 MB)")
                                .arg(grow)
                                .arg(mb));
    }
    // Not failing: the statement stops where it next looks at its limits.
    if (!s->mayFail_) return true;
    return !over && !cd->pastDeadline();
  }

  static void* malloc(int n) {
    MemoryBudget::Scope* s = scope();
    if (!s) return gBase.xMalloc(n);
    if (!allow(s, gBase.xRoundup(n))) return nullptr;
    void* p = gBase.xMalloc(n);
    if (p) s->budget_->used_ += gBase.xSize(p);
    return p;
  }

  static void free(void* p) {
    MemoryBudget::Scope* s = scope();
    if (s && p) s->budget_->used_ -= gBase.xSize(p);
    gBase.xFree(p);
  }

  static void* realloc(void* p, int n) {
    MemoryBudget::Scope* s = scope();
    if (!s) return gBase.xRealloc(p, n);
    const int before = p ? gBase.xSize(p) : 0;
    if (!allow(s, std::int64_t(gBase.xRoundup(n)) - before)) return nullptr;
    void* q = gBase.xRealloc(p, n);
    if (q) s->budget_->used_ += std::int64_t(gBase.xSize(q)) - before;
    return q;
  }
};

bool MemoryBudget::install() {
  static const bool installed = [] {
    if (sqlite3_config(SQLITE_CONFIG_GETMALLOC, &gBase) != SQLITE_OK) return false;
    sqlite3_mem_methods counted = gBase;
    counted.xMalloc = BudgetAllocator::malloc;
    counted.xFree = BudgetAllocator::free;
    counted.xRealloc = BudgetAllocator::realloc;
    return sqlite3_config(SQLITE_CONFIG_MALLOC, &counted) == SQLITE_OK;
  }();
  return installed;
}

namespace {

// Before anything in the process has used SQLite: its allocator can be chosen only then.
[[maybe_unused]] const bool kInstalledAtLoad = MemoryBudget::install();

}  // namespace

bool MemoryBudget::counting() {
  return BudgetAllocator::scope() != nullptr;
}

void* MemoryBudget::allocateTemp(void* p, std::uint64_t n) {
  tTemporary = true;
  void* q = sqlite3_realloc64(p, n);
  tTemporary = false;
  return q;
}

MemoryBudget::Scope::Scope(MemoryBudget* budget, ConnectionData* cd, bool mayFail)
    : outer_(tScope), budget_(budget), cd_(cd), mayFail_(mayFail) {
  tScope = this;
  gScopes.fetch_add(1, std::memory_order_relaxed);
}

MemoryBudget::Scope::~Scope() {
  tScope = outer_;
  gScopes.fetch_sub(1, std::memory_order_relaxed);
}

}  // namespace zdb
