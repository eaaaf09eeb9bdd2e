#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "Catalogue.h"
#include "CheckQuery.h"

namespace zdb {

// A server object reachable from SQL: "schema.package.name" or "schema.name", lower case.
struct ServerFunction {
  const char* oracleName;
  const char* sqlName;  // the registered SQLite function or table-valued function
  enum Kind { Scalar, Procedure, Table } kind;
  // Table: its rows as one SQLite query over ?1..?arity, put in place of a call whose
  // arguments are all literals or parameters (SQLite then plans it with the query around it,
  // and spares the function's row-by-row copies); any other call goes through the function.
  const char* query = nullptr;
  int arity = 0;
};
const ServerFunction* findServerFunction(const QString& lowerName);
// The connection's own table standing for a global temporary table of the server (a lower-case
// "schema.table"), else nullptr.
const char* sessionTable(const QString& lowerName);

struct ParamTable {
  QStringList names;          // as first written, in order of first appearance
  QHash<QString, int> index;  // upper-case name -> position
  int use(const QString& name);
  int find(const QString& name) const;
};

enum class StatementKind { Sql, Block, SetRole, Commit, Rollback };

struct Translation {
  StatementKind kind = StatementKind::Sql;
  QString sql;           // Sql: the SQLite text
  QStringList blockSql;  // Block: one SQLite text per statement, run inside a savepoint
  ParamTable params;
  // Texts the statement reads as numbers whatever its rows: checked when it is prepared, as the
  // server converts a literal once, also where no row is read.
  QStringList numberTexts;
  QSet<QString> quoted;  // identifiers written between double quotes
  // A query's columns the tree types DATE where SQLite declares nothing (a view's, MAX of a date,
  // a union's): the statement gives them as dates.
  std::vector<int> dateColumns;
  QString altered;  // the table an ALTER TABLE changes (upper case, without schema)
  QString role;     // SetRole
  QString password;
  bool passwordQuoted = false;
  bool hasPassword = false;
};

// Translates one Oracle statement (or one BEGIN ... END; block). Throws zdb::Error naming
// what it cannot translate. With the catalogue, the statement is first read into a typed tree
// and checked as the server checks it (CheckQuery.h); its columns' declared types decide how a
// value met by another type, and one written into a column, is converted as the server does.
Translation translate(const QString& oracleSql, const Catalogue& catalogue = {});

// How many rows a WHERE's ROWNUM how n keeps (how one of < <= = > >= <> !=), infinity for all:
// a row is numbered only once it is kept, so rownum = 2 keeps none.
double rownumRows(QStringView how, double n);

// The text with role passwords replaced, for logs and error details.
QString redactSecrets(const QString& sql);

}  // namespace zdb
