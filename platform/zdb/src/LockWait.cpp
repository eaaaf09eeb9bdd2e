// How long a connection waits for another one's lock on a schema file, by what it waits for.
// The files keep SQLite's rollback journals (a commit over every schema is atomic only with
// them), so the readers of a file keep a commit of it waiting until they end.
#include <chrono>
#include <iterator>

#include "Internal.h"

namespace zdb {

namespace {

using Clock = std::chrono::steady_clock;

// A commit waits for the readers of a file holding its PENDING lock, which keeps new readers
// out; no other wait leaves one.
bool waitingForReaders(sqlite3* db) {
  const auto pending = [db](const char* schema) {
    int lock = SQLITE_LOCK_NONE;
    return sqlite3_file_control(db, schema, SQLITE_FCNTL_LOCKSTATE, &lock) == SQLITE_OK &&
           lock == SQLITE_LOCK_PENDING;
  };
  if (pending("main")) return true;
  for (const char* s : kSchemas)
    if (pending(s)) return true;
  return false;
}

int waitForLock(void* p, int count) {
  static constexpr int kPauses[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
  auto* cd = static_cast<ConnectionData*>(p);
  const Clock::time_point now = Clock::now();
  if (count == 0) cd->lockWaitFrom = now;
  const int limitMs = waitingForReaders(cd->db)  ? kCommitLockWaitMs
                      : cd->takingWriteLocks > 0 ? kWriterLockWaitMs
                                                 : kReaderLockWaitMs;
  if (now - cd->lockWaitFrom >= std::chrono::milliseconds(limitMs)) return 0;
  sqlite3_sleep(kPauses[std::min<size_t>(size_t(count), std::size(kPauses) - 1)]);
  return 1;
}

}  // namespace

void waitForLocks(sqlite3* db, ConnectionData* cd) {
  sqlite3_busy_handler(db, waitForLock, cd);
}

}  // namespace zdb
