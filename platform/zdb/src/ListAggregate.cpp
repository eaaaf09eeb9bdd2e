// LISTAGG(x, delimiter) WITHIN GROUP (ORDER BY ...), written zdb_listagg(x, delimiter, how, key,
// ...): the group's values that are not NULL, in the keys' order, joined by the delimiter. The
// result is a text of the server's 4000 characters at most (ORA-01489 past them, as soon as a
// row goes past), so a group holds little; its keys are SQLite values, counted by the statement's
// memory budget.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "DialectFunction.h"

namespace zdb {

namespace {

struct ListRow {
  QString text;
  std::vector<sqlite3_value*> keys;
};

struct ListGroup {
  QString delimiter;
  QByteArray how;  // per key: A or D, then F or L (where NULLs go)
  std::vector<ListRow> rows;
  qint64 chars = 0;
  ~ListGroup() {
    for (ListRow& r : rows)
      for (sqlite3_value* k : r.keys)
        sqlite3_value_free(k);
  }
};

const SessionFormat& formatOf(sqlite3_context* ctx) {
  return static_cast<ConnectionData*>(sqlite3_user_data(ctx))->format;
}

ListGroup** slotOf(sqlite3_context* ctx, bool create) {
  return static_cast<ListGroup**>(
      sqlite3_aggregate_context(ctx, create ? int(sizeof(ListGroup*)) : 0));
}

// SQLite's order of values: numbers by value before texts, texts by their bytes.
int compareKeys(sqlite3_value* a, sqlite3_value* b) {
  const int ta = sqlite3_value_type(a), tb = sqlite3_value_type(b);
  const bool na = ta == SQLITE_INTEGER || ta == SQLITE_FLOAT;
  const bool nb = tb == SQLITE_INTEGER || tb == SQLITE_FLOAT;
  if (na && nb) {
    if (ta == SQLITE_INTEGER && tb == SQLITE_INTEGER) {
      const qint64 x = sqlite3_value_int64(a), y = sqlite3_value_int64(b);
      return x < y ? -1 : x > y;
    }
    const double x = sqlite3_value_double(a), y = sqlite3_value_double(b);
    return x < y ? -1 : x > y;
  }
  if (na != nb) return na ? -1 : 1;
  const int n = std::min(sqlite3_value_bytes(a), sqlite3_value_bytes(b));
  const int c = n ? std::memcmp(sqlite3_value_blob(a), sqlite3_value_blob(b), size_t(n)) : 0;
  if (c) return c;
  return sqlite3_value_bytes(a) < sqlite3_value_bytes(b)   ? -1
         : sqlite3_value_bytes(a) > sqlite3_value_bytes(b) ? 1
                                                           : 0;
}

bool sortsBefore(const ListGroup& l, const ListRow& x, const ListRow& y) {
  for (size_t k = 0; k < x.keys.size(); ++k) {
    const bool descending = l.how[qsizetype(2 * k)] == 'D';
    const bool nullsFirst = l.how[qsizetype(2 * k + 1)] == 'F';
    const bool xn = isNull(x.keys[k]), yn = isNull(y.keys[k]);
    if (xn || yn) {
      if (xn == yn) continue;
      return xn == nullsFirst;
    }
    const int c = compareKeys(x.keys[k], y.keys[k]);
    if (c) return descending ? c > 0 : c < 0;
  }
  return false;
}

void listStep(sqlite3_context* ctx, int argc, sqlite3_value** v) {
  try {
    ListGroup** slot = slotOf(ctx, true);
    if (!slot) return sqlite3_result_error_nomem(ctx);
    if (!*slot) {
      *slot = new ListGroup;
      if (!isNull(v[1])) (*slot)->delimiter = valueText(v[1], formatOf(ctx));
      (*slot)->how = QByteArray(reinterpret_cast<const char*>(sqlite3_value_text(v[2])),
                                sqlite3_value_bytes(v[2]));
      if ((*slot)->how.size() != 2 * (argc - 3))
        return resultError(ctx, ServerError::InternalError, QStringLiteral(" listagg"));
    }
    ListGroup& l = **slot;
    if (isNull(v[0])) return;
    ListRow r;
    r.text = valueText(v[0], formatOf(ctx));
    l.chars += r.text.size() + (l.rows.empty() ? 0 : l.delimiter.size());
    if (l.chars > kMaxText) return resultError(ctx, ServerError::ConcatenationTooLong);
    for (int i = 3; i < argc; ++i) {
      sqlite3_value* k = sqlite3_value_dup(v[i]);
      if (!k) {
        for (sqlite3_value* kept : r.keys)
          sqlite3_value_free(kept);
        return sqlite3_result_error_nomem(ctx);
      }
      r.keys.push_back(k);
    }
    l.rows.push_back(std::move(r));
  } catch (const std::bad_alloc&) {
    sqlite3_result_error_nomem(ctx);
  }
}

void listFinal(sqlite3_context* ctx) {
  ListGroup** slot = slotOf(ctx, false);
  if (!slot || !*slot) return sqlite3_result_null(ctx);
  std::unique_ptr<ListGroup> l(*slot);
  *slot = nullptr;
  try {
    std::stable_sort(l->rows.begin(), l->rows.end(),
                     [&](const ListRow& x, const ListRow& y) { return sortsBefore(*l, x, y); });
    QString out;
    for (size_t i = 0; i < l->rows.size(); ++i) {
      if (i) out += l->delimiter;
      out += l->rows[i].text;
    }
    resultTextOrNull(ctx, out);
  } catch (const std::bad_alloc&) {
    sqlite3_result_error_nomem(ctx);
  }
}

}  // namespace

void registerListagg(sqlite3* db, ConnectionData* cd) {
  cd->pureFunctions.insert("zdb_listagg");
  sqlite3_create_function_v2(db, "zdb_listagg", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, cd, nullptr,
                             listStep, listFinal, nullptr);
}

}  // namespace zdb
