#pragma once

#include <QHash>
#include <QString>
#include <QStringView>
#include <functional>
#include <vector>

#include "SqlTree.h"
#include "zdb/SqlLexer.h"

// The tables' and views' columns with their declared types: what the tree types a column by,
// what the writer converts a written value to, what the column checks hold a value to.
namespace zdb {

// A column's declared type as the server holds it.
struct DeclaredType {
  enum Kind : char { None, Number, Integer, Float, Varchar, Char, Date, Other };
  Kind kind = None;
  int length = 0;     // Varchar, Char: characters at most (0: no bound)
  int precision = 0;  // Number: NUMBER(p, s), 0 for NUMBER alone
  int scale = 0;

  SqlType type() const;
  // How a table created through the engine declares it.
  QString decl() const;
  // Of a value of type t that is no column: what CREATE TABLE ... AS declares for it.
  static DeclaredType of(SqlType t);
};

// Reads a declared type as the server reads it (in either case): VARCHAR2(n), CHAR(n),
// NUMBER(p, s), INTEGER, REAL, DATE, and SQLite's own names of affinity (NUM, INT, TEXT).
DeclaredType declaredType(QStringView decl);

struct CatalogueColumn {
  QString name;  // as declared
  DeclaredType declared;
  bool rowId = false;  // INTEGER PRIMARY KEY: SQLite's row id, which takes no text
};

struct CatalogueTable {
  QString name;                          // as declared
  std::vector<CatalogueColumn> columns;  // in their order
  QHash<QString, SqlType> types;         // by upper-case name
  bool view = false;
  bool session = false;  // the connection's own (TEMP)
  const CatalogueColumn* column(const QString& upperName) const;
};

// A table or view by its upper-case name without schema; nullptr for one the database lacks.
using Catalogue = std::function<const CatalogueTable*(const QString& upperName)>;

// A view's columns are typed by its query's tree when it is created, and the types kept in its
// definition as a comment after its name (SQLite keeps a view's text as written): read back here.
QString viewTypesComment(const std::vector<DeclaredType>& types);
std::vector<DeclaredType> viewTypesIn(QStringView viewSql);

}  // namespace zdb

namespace zdb {

// The declared types a query gives its columns (of a view, of CREATE TABLE ... AS): a column
// read from a table keeps its declaration (VARCHAR2(10), NUMBER(10,2)), any other value is
// declared by its type; a set operator's column takes the first block that types it (a NULL
// fits any).
std::vector<DeclaredType> queryColumns(const Query* q, const std::vector<Token>& toks,
                                       const Catalogue& catalogue);

}  // namespace zdb
