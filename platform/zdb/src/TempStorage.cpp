// The file layer under SQLite: the system's own, with temporary files of interactive
// statements in memory (charged to their budget) and a full temporary folder told as such.
#include "TempStorage.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "MemoryBudget.h"

namespace zdb {

namespace {

sqlite3_vfs* gSystem = nullptr;
sqlite3_vfs gVfs;
thread_local int tFullBlocks = 0;

constexpr int kBlockBytes = 8192;

int blocksOf(sqlite3_int64 bytes) {
  return int(std::min<sqlite3_int64>((bytes + kBlockBytes - 1) / kBlockBytes, 1 << 30));
}

// A temporary file in memory, in chunks, so that growing it never copies what it holds.
struct MemoryFile {
  static constexpr sqlite3_int64 kChunk = 64 * 1024;
  sqlite3_file base;
  char** chunks;
  sqlite3_int64 count;  // chunks held
  sqlite3_int64 size;

  static MemoryFile* of(sqlite3_file* f) { return reinterpret_cast<MemoryFile*>(f); }

  // The chunks up to byte `end` exist; false when the budget has no room for them.
  bool reserve(sqlite3_int64 end) {
    const sqlite3_int64 need = (end + kChunk - 1) / kChunk;
    if (need <= count) return true;
    auto** list = static_cast<char**>(
        MemoryBudget::allocateTemp(chunks, sqlite3_uint64(need) * sizeof(char*)));
    if (!list) return false;
    chunks = list;
    for (; count < need; ++count) {
      void* c = MemoryBudget::allocateTemp(nullptr, kChunk);
      if (!c) return false;
      chunks[count] = static_cast<char*>(c);
    }
    return true;
  }

  // Bytes from `from` (zeros when null) into the chunks at `offset`, which exist.
  void copy(sqlite3_int64 offset, const char* from, sqlite3_int64 amount) {
    for (sqlite3_int64 done = 0; done < amount;) {
      const sqlite3_int64 at = offset + done;
      const sqlite3_int64 n = std::min(amount - done, kChunk - at % kChunk);
      char* to = chunks[at / kChunk] + at % kChunk;
      if (from)
        std::memcpy(to, from + done, size_t(n));
      else
        std::memset(to, 0, size_t(n));
      done += n;
    }
  }

  void drop(sqlite3_int64 keep) {
    for (; count > keep; --count)
      sqlite3_free(chunks[count - 1]);
  }
};

int memClose(sqlite3_file* f) {
  MemoryFile* m = MemoryFile::of(f);
  m->drop(0);
  sqlite3_free(m->chunks);
  m->chunks = nullptr;
  return SQLITE_OK;
}

int memRead(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
  MemoryFile* m = MemoryFile::of(f);
  auto* to = static_cast<char*>(out);
  const sqlite3_int64 available = std::clamp<sqlite3_int64>(m->size - offset, 0, amount);
  for (sqlite3_int64 done = 0; done < available;) {
    const sqlite3_int64 at = offset + done;
    const sqlite3_int64 n =
        std::min(available - done, MemoryFile::kChunk - at % MemoryFile::kChunk);
    std::memcpy(to + done, m->chunks[at / MemoryFile::kChunk] + at % MemoryFile::kChunk, size_t(n));
    done += n;
  }
  if (available == amount) return SQLITE_OK;
  std::memset(to + available, 0, size_t(amount - available));
  return SQLITE_IOERR_SHORT_READ;
}

int memWrite(sqlite3_file* f, const void* in, int amount, sqlite3_int64 offset) {
  MemoryFile* m = MemoryFile::of(f);
  if (!m->reserve(offset + amount)) {
    tFullBlocks = blocksOf(amount);
    return SQLITE_FULL;
  }
  // A write past the end leaves a hole, which reads as zeros.
  if (offset > m->size) m->copy(m->size, nullptr, offset - m->size);
  m->copy(offset, static_cast<const char*>(in), amount);
  m->size = std::max(m->size, offset + amount);
  return SQLITE_OK;
}

int memTruncate(sqlite3_file* f, sqlite3_int64 size) {
  MemoryFile* m = MemoryFile::of(f);
  m->size = std::min(m->size, size);
  m->drop((m->size + MemoryFile::kChunk - 1) / MemoryFile::kChunk);
  return SQLITE_OK;
}

int memSync(sqlite3_file*, int) {
  return SQLITE_OK;
}
int memFileSize(sqlite3_file* f, sqlite3_int64* size) {
  *size = MemoryFile::of(f)->size;
  return SQLITE_OK;
}
int memLock(sqlite3_file*, int) {
  return SQLITE_OK;
}
int memCheckReservedLock(sqlite3_file*, int* out) {
  *out = 0;
  return SQLITE_OK;
}
int memFileControl(sqlite3_file*, int, void*) {
  return SQLITE_NOTFOUND;
}
int memSectorSize(sqlite3_file*) {
  return 0;
}
int memDeviceCharacteristics(sqlite3_file*) {
  return SQLITE_IOCAP_ATOMIC | SQLITE_IOCAP_SAFE_APPEND | SQLITE_IOCAP_SEQUENTIAL;
}

const sqlite3_io_methods kMemoryMethods = {
    1,
    memClose,
    memRead,
    memWrite,
    memTruncate,
    memSync,
    memFileSize,
    memLock,
    memLock,
    memCheckReservedLock,
    memFileControl,
    memSectorSize,
    memDeviceCharacteristics,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

// A temporary file of the system's: its methods as they are, a write that finds the disk full
// noted. SQLite maps the sorter's files, so every method is passed on.
struct SystemTempFile {
  sqlite3_file base;
  sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  static sqlite3_file* of(sqlite3_file* f) { return reinterpret_cast<SystemTempFile*>(f)->real(); }
};
static_assert(sizeof(SystemTempFile) % alignof(sqlite3_int64) == 0);

// Every method but the write passes the call on to the system's file as it is.
template <auto Method>
struct Pass;
template <typename R, typename... A, R (*sqlite3_io_methods::*Method)(sqlite3_file*, A...)>
struct Pass<Method> {
  static R call(sqlite3_file* f, A... a) {
    sqlite3_file* r = SystemTempFile::of(f);
    return (r->pMethods->*Method)(r, a...);
  }
};

int sysWrite(sqlite3_file* f, const void* in, int amount, sqlite3_int64 offset) {
  sqlite3_file* r = SystemTempFile::of(f);
  errno = 0;
  const int rc = r->pMethods->xWrite(r, in, amount, offset);
  if (rc == SQLITE_FULL || (rc != SQLITE_OK && (errno == ENOSPC || errno == EFBIG))) {
    tFullBlocks = blocksOf(amount);
    return SQLITE_FULL;
  }
  return rc;
}

using Io = sqlite3_io_methods;
const sqlite3_io_methods kSystemTempMethods = {
    3,
    Pass<&Io::xClose>::call,
    Pass<&Io::xRead>::call,
    sysWrite,
    Pass<&Io::xTruncate>::call,
    Pass<&Io::xSync>::call,
    Pass<&Io::xFileSize>::call,
    Pass<&Io::xLock>::call,
    Pass<&Io::xUnlock>::call,
    Pass<&Io::xCheckReservedLock>::call,
    Pass<&Io::xFileControl>::call,
    Pass<&Io::xSectorSize>::call,
    Pass<&Io::xDeviceCharacteristics>::call,
    Pass<&Io::xShmMap>::call,
    Pass<&Io::xShmLock>::call,
    Pass<&Io::xShmBarrier>::call,
    Pass<&Io::xShmUnmap>::call,
    Pass<&Io::xFetch>::call,
    Pass<&Io::xUnfetch>::call,
};

int openFile(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  // A name is a database, journal or write-ahead log: the system's file, as it is.
  if (name) return gSystem->xOpen(gSystem, name, file, flags, outFlags);
  if (MemoryBudget::counting()) {
    auto* m = MemoryFile::of(file);
    m->chunks = nullptr;
    m->count = m->size = 0;
    m->base.pMethods = &kMemoryMethods;
    if (outFlags) *outFlags = flags;
    return SQLITE_OK;
  }
  auto* t = reinterpret_cast<SystemTempFile*>(file);
  t->real()->pMethods = nullptr;
  const int rc = gSystem->xOpen(gSystem, nullptr, t->real(), flags, outFlags);
  t->base.pMethods = t->real()->pMethods ? &kSystemTempMethods : nullptr;
  return rc;
}

}  // namespace

namespace tempStorage {

void install() {
  static const bool installed = [] {
    gSystem = sqlite3_vfs_find(nullptr);
    if (!gSystem) return false;
    gVfs = *gSystem;
    gVfs.zName = "zdb";
    gVfs.pNext = nullptr;
    gVfs.szOsFile =
        std::max(int(sizeof(MemoryFile)), int(sizeof(SystemTempFile)) + gSystem->szOsFile);
    gVfs.xOpen = openFile;
    return sqlite3_vfs_register(&gVfs, 1) == SQLITE_OK;
  }();
  (void)installed;
}

int takeFull() {
  return std::exchange(tFullBlocks, 0);
}

}  // namespace tempStorage

}  // namespace zdb
