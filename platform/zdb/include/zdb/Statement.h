#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "zdb/Export.h"
#include "zdb/Value.h"

struct sqlite3_mutex;

namespace zdb {

class Connection;
struct StatementData;

// A prepared statement: the Oracle text translated once, parameters parsed by the engine.
// Parameters are named (":empresa"); names match without regard to case and a name that
// appears twice is one parameter with one value. Movable, not copyable; must not outlive its
// connection.
class ZDB_EXPORT Statement {
 public:
  Statement();
  Statement(Statement&&) noexcept;
  Statement& operator=(Statement&&) noexcept;
  ~Statement();

  bool isValid() const { return d_ != nullptr; }
  QString sql() const;  // as given
  // The SQLite text prepared, tables under their schemas' names (left out as SQLite reads it).
  QString translated() const;

  // Parameters, in order of first appearance, spelt as first written (without ':').
  int paramCount() const;
  QString paramName(int index) const;
  int paramIndex(const QString& name) const;  // -1 when the statement has no such parameter
  void bind(int index, const QVariant& value);
  void bind(const QString& name, const QVariant& value);  // throws ORA-01036 for an unknown name
  void clearBindings();

  // Result columns: names upper case unless quoted in the text.
  int columnCount() const;
  QString columnName(int index) const;
  FieldType columnType(int index) const;  // declared type, else from the first row's values
  QString columnDeclType(int index) const;
  int columnSize(int index) const;  // VARCHAR2(n) → n, else 0

  // Runs the statement: true while a row is available. The first call executes.
  bool step();
  void reset();  // back to before the first step; bindings stay

  // Current row.
  StorageType storageType(int index) const;
  bool isNull(int index) const;
  qint64 asInt64(int index) const;
  double asDouble(int index) const;
  QString asText(int index) const;
  QByteArray asBlob(int index) const;
  QVariant value(int index) const;  // qlonglong, double, QString, QByteArray or null

  // One column of the current row in a single call into the engine, for use while a Reading
  // is held: its stored kind and value, text and blobs as bytes good until the next step.
  // With `text` set, any value but a null comes back as its UTF-8 text.
  struct Raw {
    StorageType type = StorageType::Null;
    qint64 i = 0;
    double d = 0;
    QByteArrayView bytes;
  };
  Raw read(int index, bool text) const;
  // Every column of the current row as read() reads it, into out[0] to out[columnCount() - 1];
  // text[c] is read()'s `text` for column c. One call a row instead of one a column.
  void readRow(Raw* out, const uint8_t* text) const;

  // Held while stepping through many rows: the connection's lock is taken once, so each
  // column read re-enters it instead of taking it afresh.
  class ZDB_EXPORT Reading {
   public:
    explicit Reading(const Statement& st);
    ~Reading();
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

   private:
    sqlite3_mutex* mutex_;
  };

  // Steps to the end and returns the rows changed (0 for a query or a block).
  qint64 execute();
  qint64 rowsAffected() const;

 private:
  friend class Connection;
  explicit Statement(std::unique_ptr<StatementData> d);
  std::unique_ptr<StatementData> d_;
};

}  // namespace zdb
