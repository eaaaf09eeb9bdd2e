// LENGTH as SQLite has it, but the engine's: a call counts a large text's characters without
// allocating anything, so only a function of the engine (whose calls look at the statement's
// clock) keeps a row of many such calls within an interactive statement's time limit. A number
// counts the characters of its text as the server writes it (0.5 is ',5').
#include "DialectFunction.h"
#include "Internal.h"

namespace zdb {

namespace {

void fnLength(sqlite3_context* ctx, int, sqlite3_value** v) {
  switch (sqlite3_value_type(v[0])) {
    case SQLITE_NULL:
      return sqlite3_result_null(ctx);
    case SQLITE_TEXT: {
      // Characters up to the first NUL, as SQLite counts them.
      const auto* z = sqlite3_value_text(v[0]);
      if (!z) return sqlite3_result_null(ctx);
      sqlite3_int64 n = 0;
      for (; *z; ++z)
        n += (*z & 0xc0) != 0x80;
      return sqlite3_result_int64(ctx, n);
    }
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
      return sqlite3_result_int64(ctx, valueText(v[0], connectionOf(ctx)->format).size());
    default:  // blobs in bytes
      return sqlite3_result_int64(ctx, sqlite3_value_bytes(v[0]));
  }
}

}  // namespace

void registerClockedLength(sqlite3* db, ConnectionData* cd) {
  createFunction(db, "length", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, cd,
                 fnLength, true);
}

}  // namespace zdb
