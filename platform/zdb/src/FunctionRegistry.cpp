// Registration of the engine's SQL functions: none lets an exception into SQLite, and each call
// looks at the statement's time limit.
#include <new>

#include "DialectFunction.h"
#include "FunctionTable.h"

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
  cd->ownFunctions.insert(QByteArray(name).toLower());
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
  // The arguments and purity of each: the engine's own functions' row, else that of the server's
  // function SQLite runs under that name.
  const auto rowOf = [](const char* name) -> std::pair<std::pair<int, int>, bool> {
    for (const HelperRow& h : helperFunctions())
      if (qstrcmp(h.name, name) == 0) return {{h.minArgs, h.maxArgs}, h.pure};
    for (const FunctionRow& f : functionTable())
      if (f.sqlite && qstrcmp(f.sqlite, name) == 0) return {{f.minArgs, f.maxArgs}, true};
    qFatal("the function %s has no row", name);
  };
  for (const auto& table :
       {sessionFunctions(), conversionFunctions(), numberFunctions(), textFunctions(),
        integerFunctions(), characterFunctions(), comparisonFunctions(), mathFunctions(),
        regexpFunctions(), dateFunctions()}) {
    for (const DialectFunction& f : table) {
      const auto [counts, pure] = rowOf(f.name);
      // USER and SYSDATE are constant within a statement, as on the server.
      const int flags = SQLITE_UTF8 | (pure ? SQLITE_DETERMINISTIC : 0);
      if (counts.second == kAnyCount) {
        createFunction(db, f.name, -1, flags, cd, f.fn, pure);
        continue;
      }
      for (int n = counts.first; n <= counts.second; ++n)
        createFunction(db, f.name, n, flags, cd, f.fn, pure);
    }
  }
  registerListagg(db, cd);
}

}  // namespace zdb
