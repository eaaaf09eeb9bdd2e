/*
 * Writes one pending row change to the database. It takes the statement for the kind of update,
 * fills each parameter from the dataset field of the same name, and runs it on the dataset's
 * update database. A parameter named OLD_X takes the value field X had before the change, so a row
 * whose key was edited is still found by its former key.
 */
#include "db/TUpdateSQL.h"

#include "db/TDataSet.h"
#include "db/TDatabase.h"
#include "db/TQuery.h"
#include "rtl/Exceptions.h"

TUpdateSQL::TUpdateSQL(QObject* owner) : TDataSetUpdateObject(owner) {}

void TUpdateSQL::Apply(TDataSet& dataSet, TUpdateKind kind) {
  const QString text = m_sql[kind].Text();
  if (text.trimmed().isEmpty()) throw EDatabaseError(QStringLiteral("No SQL statement available"));
  TDatabase* db = dataSet.UpdateDatabase();
  if (!db) throw EDatabaseError(QStringLiteral("No database for the update statements"));
  TQuery q;
  q.SetDatabase(db);
  q.SQL().SetText(text);
  TParams& params = q.Params();
  for (int i = 0; i < params.Count(); ++i) {
    TParam& p = params[i];
    const QString name = p.Name();
    const bool old = name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive);
    TField* field = dataSet.FindField(old ? name.mid(4) : name);
    // A column whose own name begins with OLD_ is found here by its full name; a non-blob one then
    // binds its current value, because the names match in the comparison below.
    if (!field && old) field = dataSet.FindField(name);
    if (!field) throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(name));
    p.SetDataType(field->DataType());
    if (field->IsBlob() && field->DataType() != ftMemo)
      p.SetAsBlob(old ? field->OldValue().AsString().toLatin1() : field->AsBytes());
    else
      p.SetValue(old && field->FieldName().compare(name, Qt::CaseInsensitive) != 0
                     ? field->OldValue()
                     : field->AsVariant());
  }
  q.ExecSQL();
  // Zero rows and several rows both count as failure, so a row deleted meanwhile is reported.
  if (q.RowsAffected() != 1) throw EDatabaseError(QStringLiteral("Update failed"), text);
}
