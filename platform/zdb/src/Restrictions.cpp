// What SQLite has and the server does not stays out of reach of every statement: other
// database files, PRAGMA, virtual tables and the tokenizer pointer of fts3_tokenizer; and
// ANALYZE, whose collected statistics would replace the pinned ones the plans are made for.
#include <iterator>

#include "Internal.h"

namespace zdb {

namespace {

// Eponymous virtual tables of the system SQLite; the engine's own table functions are not here.
const char* const kVirtualTables[] = {"dbstat",    "sqlite_dbpage", "sqlite_stmt",
                                      "json_each", "json_tree",     "fts3tokenize",
                                      "fts4aux",   "zipfile",       "completion"};
const char* const kFunctions[] = {"fts3_tokenizer", "load_extension", "readfile", "writefile",
                                  "edit"};

bool listed(const char* name, const char* const* list, size_t n) {
  if (!name) return false;
  for (size_t i = 0; i < n; ++i)
    if (sqlite3_stricmp(name, list[i]) == 0) return true;
  return false;
}

int authorize(void*, int action, const char* a, const char* b, const char*, const char*) {
  switch (action) {
    case SQLITE_ATTACH:  // also VACUUM INTO
    case SQLITE_DETACH:
    case SQLITE_PRAGMA:  // also the pragma_... table functions
    case SQLITE_CREATE_VTABLE:
    case SQLITE_DROP_VTABLE:
    case SQLITE_ANALYZE:
      return SQLITE_DENY;
    case SQLITE_READ:
      if (a && (sqlite3_strnicmp(a, "pragma_", 7) == 0 ||
                listed(a, kVirtualTables, std::size(kVirtualTables))))
        return SQLITE_DENY;
      return SQLITE_OK;
    case SQLITE_FUNCTION:
      return listed(b, kFunctions, std::size(kFunctions)) ? SQLITE_DENY : SQLITE_OK;
    default:
      return SQLITE_OK;
  }
}

}  // namespace

void restrictConnection(sqlite3* db) {
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_set_authorizer(db, authorize, nullptr);
}

}  // namespace zdb
