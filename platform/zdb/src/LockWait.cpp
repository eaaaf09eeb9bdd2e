// How long a connection waits for another one's lock on the database file, by what it waits
// for. In write-ahead-log mode only a writer waits for another writer; a reader waits only
// while another connection rebuilds the log's index after a kill.
#include <chrono>
#include <iterator>

#include "Internal.h"

namespace zdb {

namespace {

using Clock = std::chrono::steady_clock;

int waitForLock(void* p, int count) {
  static constexpr int kPauses[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
  auto* cd = static_cast<ConnectionData*>(p);
  const Clock::time_point now = Clock::now();
  if (count == 0) cd->lockWaitFrom = now;
  const int limitMs = cd->takingWriteLocks > 0 ? kWriterLockWaitMs : kReaderLockWaitMs;
  if (now - cd->lockWaitFrom >= std::chrono::milliseconds(limitMs)) return 0;
  sqlite3_sleep(kPauses[std::min<size_t>(size_t(count), std::size(kPauses) - 1)]);
  return 1;
}

}  // namespace

void waitForLocks(sqlite3* db, ConnectionData* cd) {
  sqlite3_busy_handler(db, waitForLock, cd);
}

}  // namespace zdb
