#pragma once

#include <QObject>
#include <QString>

#include "db/FieldType.h"
#include "rtl/StringList.h"

class TDataSet;
class TDatabase;

// Writes one cached change of a dataset to the database.
class TDataSetUpdateObject : public QObject {
  Q_OBJECT

 public:
  explicit TDataSetUpdateObject(QObject* owner = nullptr) : QObject(owner) {}
  // Writes the dataset's record being applied; raises EDatabaseError on failure.
  virtual void Apply(TDataSet& dataSet, TUpdateKind kind) = 0;
};

// Modify, insert and delete statements for a query's cached updates. Parameters take the
// record's new values by field name and old values as :OLD_<field>. Each statement must touch
// exactly one row, else "Update failed". Statements may be replaced at any time.
class TUpdateSQL : public TDataSetUpdateObject {
  Q_OBJECT

 public:
  explicit TUpdateSQL(QObject* owner = nullptr);

  TStringList& ModifySQL() { return m_sql[ukModify]; }
  TStringList& InsertSQL() { return m_sql[ukInsert]; }
  TStringList& DeleteSQL() { return m_sql[ukDelete]; }
  TStringList& SQL(TUpdateKind kind) { return m_sql[kind]; }
  void SetModifySQL(const QString& text) { m_sql[ukModify].SetText(text); }
  void SetInsertSQL(const QString& text) { m_sql[ukInsert].SetText(text); }
  void SetDeleteSQL(const QString& text) { m_sql[ukDelete].SetText(text); }

  void Apply(TDataSet& dataSet, TUpdateKind kind) override;
  // Runs the statement of a kind on the dataset's current record (as Apply does).
  void ExecSQL(TDataSet& dataSet, TUpdateKind kind) { Apply(dataSet, kind); }

 private:
  TStringList m_sql[3];
};

namespace db {

// An update object that writes nothing: edits stay in the dataset only (tick columns of a
// look-up list).
class LocalOnlyUpdates : public TDataSetUpdateObject {
  Q_OBJECT

 public:
  using TDataSetUpdateObject::TDataSetUpdateObject;
  void Apply(TDataSet&, TUpdateKind) override {}
};

}  // namespace db
