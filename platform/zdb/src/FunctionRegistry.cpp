// Registration of the engine's SQL functions: none lets an exception into SQLite, and each call
// looks at the statement's time limit.
#include <new>

#include "DialectFunction.h"

namespace zdb {

namespace {

struct FunctionSlot {
  SqlFunction fn;
  ConnectionData* cd;
};

// A statement's time and memory limits are looked at after every call: SQLite looks only where
// its loops go round, and one row may call many costly functions.
void guardedCall(sqlite3_context* ctx, int argc, sqlite3_value** v) {
  auto* slot = static_cast<FunctionSlot*>(sqlite3_user_data(ctx));
  try {
    slot->fn(ctx, argc, v);
    if (slot->cd->outOfMemory)
      // Memory, or a temporary file, past the statement's budget: the refusal's own code.
      resultError(ctx, mapSqliteError(nullptr, SQLITE_NOMEM, QString(), slot->cd->refusal).code(),
                  slot->cd->refusal);
    else if (slot->cd->pastDeadline())
      resultError(ctx, kCancelled, slot->cd->refusal);
  } catch (const Error& e) {
    resultError(ctx, e.code(), e.text());
  } catch (const std::bad_alloc&) {
    sqlite3_result_error_nomem(ctx);
  } catch (const std::exception& e) {
    resultError(ctx, 600, QString::fromUtf8(e.what()));
  }
}

}  // namespace

void createFunction(sqlite3* db, const char* name, int args, int flags, ConnectionData* cd,
                    SqlFunction fn, bool pure) {
  if (pure)
    cd->pureFunctions.insert(QByteArray(name).toLower());
  else
    flags |= SQLITE_DIRECTONLY;
  sqlite3_create_function_v2(db, name, args, flags, new FunctionSlot{fn, cd}, guardedCall, nullptr,
                             nullptr, [](void* p) { delete static_cast<FunctionSlot*>(p); });
}

ConnectionData* connectionOf(sqlite3_context* ctx) {
  return static_cast<FunctionSlot*>(sqlite3_user_data(ctx))->cd;
}

void registerDialectFunctions(sqlite3* db, ConnectionData* cd) {
  for (const auto& table :
       {sessionFunctions(), conversionFunctions(), numberFunctions(), textFunctions(),
        integerFunctions(), characterFunctions(), comparisonFunctions(), mathFunctions(),
        regexpFunctions(), dateFunctions()}) {
    for (const DialectFunction& f : table) {
      // USER and SYSDATE are constant within a statement, as on the server.
      const int flags = SQLITE_UTF8 | (f.pure ? SQLITE_DETERMINISTIC : 0);
      createFunction(db, f.name, f.args, flags, cd, f.fn, f.pure);
    }
  }
  registerListagg(db, cd);
}

}  // namespace zdb
