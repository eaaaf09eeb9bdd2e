// The session's functions: USER, SYSDATE and the sequences' NEXTVAL and CURRVAL.
#include "DialectFunction.h"

namespace zdb {

namespace {

void fnUser(sqlite3_context* ctx, int, sqlite3_value**) {
  resultText(ctx, connectionOf(ctx)->user);
}

void fnSysdate(sqlite3_context* ctx, int, sqlite3_value**) {
  resultText(ctx, dateText(connectionOf(ctx)->now()));
}

void fnNextval(sqlite3_context* ctx, int, sqlite3_value** v) {
  const QString name = argText(v[0]);
  ConnectionData* cd = connectionOf(ctx);
  if (!SequenceStore::known(name)) return resultError(ctx, ServerError::SequenceMissing);
  try {
    sqlite3_result_int64(ctx, cd->sequences->next(name));
  } catch (const Error& e) {
    resultError(ctx, e.code(), e.text());
  }
}

void fnCurrval(sqlite3_context* ctx, int, sqlite3_value** v) {
  const QString name = argText(v[0]);
  if (!SequenceStore::known(name)) return resultError(ctx, ServerError::SequenceMissing);
  const qint64 c = connectionOf(ctx)->sequences->current(name);
  if (c < 0) return resultError(ctx, ServerError::CurrvalUndefined, name);
  sqlite3_result_int64(ctx, c);
}

const DialectFunction kFunctions[] = {
    {"zdb_user", fnUser},
    {"zdb_sysdate", fnSysdate},
    {"zdb_nextval", fnNextval},
    {"zdb_currval", fnCurrval},
};

}  // namespace

std::span<const DialectFunction> sessionFunctions() {
  return kFunctions;
}

}  // namespace zdb
