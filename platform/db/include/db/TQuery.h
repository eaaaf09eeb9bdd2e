#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>

#include "db/TDataSet.h"
#include "db/TParams.h"
#include "rtl/StringList.h"

class TDatabase;
class TQuery;
namespace zdb {
class Connection;
class Statement;
enum class StatementUse;
}  // namespace zdb

namespace db {

// The statement of a query as lines; an entry may hold several lines. Every change closes the
// query and re-parses its parameters, which loses their values.
class SqlLines {
 public:
  int Count() const { return m_lines.Count(); }
  const QString& operator[](int index) const { return m_lines[index]; }
  const QString& Strings(int index) const { return m_lines[index]; }
  void SetStrings(int index, const QString& s);
  int Add(const QString& s);
  void Append(const QString& s) { Add(s); }
  void AddStrings(const TStringList& lines);
  void Insert(int index, const QString& s);
  void Delete(int index);
  void Clear();
  int IndexOf(const QString& s) const { return m_lines.IndexOf(s); }
  QString Text() const { return m_lines.Text(); }  // lines joined, each with CR LF
  void SetText(const QString& text);
  void Assign(const TStringList& lines);
  const TStringList& Lines() const { return m_lines; }

 private:
  friend class ::TQuery;
  void changed();
  TStringList m_lines;
  std::function<void()> m_onChange;
};

}  // namespace db

// A statement on a named database ("Data_Base"). A SELECT's rows are fetched into memory at
// Open; ExecSQL runs any other statement.
class TQuery : public TDataSet {
  Q_OBJECT

 public:
  explicit TQuery(QObject* owner = nullptr);
  ~TQuery() override;

  db::SqlLines& SQL() { return m_sql; }
  const db::SqlLines& SQL() const { return m_sql; }
  TParams& Params();
  int ParamCount() { return Params().Count(); }
  TParam& ParamByName(const QString& name) { return Params().ParamByName(name); }

  QString DatabaseName() const { return m_databaseName; }
  void SetDatabaseName(const QString& name);
  // Binds the query to a database object directly instead of by name.
  void SetDatabase(TDatabase* database);
  // The database of that name (logging it in when it is not connected).
  TDatabase* Database();

  // The field of that column gets this type at every open (a DATE column as TDateField, an
  // amount as TCurrencyField), as persistent fields of a form would.
  void DefineFieldType(const QString& fieldName, TFieldType type);

  // The statement holds a criterion a user typed: the engine runs it as an interactive one,
  // which may only read and is cancelled past the interactive time limit.
  void setUserCriterion(bool on) { m_userCriterion = on; }
  bool userCriterion() const { return m_userCriterion; }

  void ExecSQL();
  int64_t RowsAffected() const { return m_rowsAffected; }
  // Translates and prepares the statement once: later opens with the same SQL on the same
  // connection only bind and run it. A change of SQL, UnPrepare or destruction frees it; the
  // connection must outlive a prepared query.
  void Prepare();
  void UnPrepare();
  bool Prepared() const { return m_prepared != nullptr; }

  TDatabase* UpdateDatabase() override { return Database(); }

 protected:
  void InternalOpen() override;
  void InternalClose() override;

 private:
  void sqlChanged();
  zdb::StatementUse use() const;

  db::SqlLines m_sql;
  TParams m_params;
  bool m_paramsStale = false;
  QString m_databaseName;
  std::map<QString, TFieldType> m_fieldTypes;
  QPointer<TDatabase> m_pinned;
  QPointer<TDatabase> m_attached;
  int64_t m_rowsAffected = -1;
  bool m_userCriterion = false;
  std::unique_ptr<zdb::Statement> m_prepared;
  zdb::Connection* m_preparedOn = nullptr;
};
