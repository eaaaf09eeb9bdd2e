#pragma once

#include <cstdint>

namespace zdb {

struct ConnectionData;

// What SQLite allocates on one thread while an interactive statement is prepared or steps,
// counted against a bound of its own. Each allocation is also a look at the statement's clock:
// SQLite's own functions (strftime, group_concat, ...) look at none, and a row that calls them
// many times on large values never reaches a point where the virtual machine does.
class MemoryBudget {
 public:
  // Puts the counting allocator under SQLite, once, before its first use in the process;
  // false when SQLite was already in use (then nothing is counted).
  static bool install();

  // Whether an interactive statement is prepared or steps on this thread.
  static bool counting();
  // sqlite3_realloc64 for a temporary file's storage: counted as every allocation, and one
  // refused for the budget is told as a full temporary area rather than as memory.
  static void* allocateTemp(void* p, std::uint64_t n);

  // 0 for no bound (the allocations still look at the statement's clock).
  explicit MemoryBudget(std::int64_t limitBytes)
      : limit_(limitBytes > 0 ? limitBytes : INT64_MAX) {}
  std::int64_t used() const { return used_; }

  // While alive, this thread's allocations count against the budget, and one past it or past
  // the statement's deadline is refused (the statement fails, its reason in cd's refusal).
  // When failing could roll back the connection's pending writes (SQLite gives up the whole
  // transaction on a failed allocation), none is refused: cd's outOfMemory tells the statement
  // to stop at its next look at its limits (a loop of the virtual machine, or its row).
  class Scope {
   public:
    Scope(MemoryBudget* budget, ConnectionData* cd, bool mayFail);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    friend struct BudgetAllocator;
    Scope* outer_;
    MemoryBudget* budget_;
    ConnectionData* cd_;
    bool mayFail_;
  };

 private:
  friend struct BudgetAllocator;
  std::int64_t limit_;
  std::int64_t used_ = 0;
};

}  // namespace zdb
