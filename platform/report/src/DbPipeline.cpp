#include "report/DbPipeline.h"

#include "db/TDataSet.h"
#include "db/TDataSource.h"

namespace report {

DbPipeline::DbPipeline(TDataSource* source) : m_source(source) {}
DbPipeline::~DbPipeline() = default;

TDataSource* DbPipeline::dataSource() const {
  return m_source;
}
void DbPipeline::setDataSource(TDataSource* source) {
  m_source = source;
}

TDataSet* DbPipeline::openDataSet() const {
  TDataSet* ds = m_source ? m_source->DataSet() : nullptr;
  return ds && ds->Active() ? ds : nullptr;
}

void DbPipeline::first() {
  if (TDataSet* ds = openDataSet()) ds->First();
}

void DbPipeline::next() {
  if (TDataSet* ds = openDataSet()) ds->Next();
}

void DbPipeline::prior() {
  if (TDataSet* ds = openDataSet()) ds->Prior();
}

bool DbPipeline::eof() const {
  const TDataSet* ds = openDataSet();
  return !ds || ds->IsEmpty() || ds->Eof();
}

int DbPipeline::recordCount() const {
  const TDataSet* ds = openDataSet();
  return ds ? ds->RecordCount() : 0;
}

Variant DbPipeline::value(const QString& field) const {
  const TDataSet* ds = openDataSet();
  if (!ds || ds->IsEmpty()) return Variant::Null();
  return ds->FieldByName(field).AsVariant();
}

bool DbPipeline::hasField(const QString& field) const {
  const TDataSet* ds = openDataSet();
  return ds && ds->FindField(field);
}

void DbPipeline::beginReading() {
  TDataSet* ds = openDataSet();
  if (!ds || m_held) return;
  ds->DisableControls();
  m_held = ds;
  m_bookmark = ds->GetBookmark();
}

void DbPipeline::endReading() {
  if (!m_held) return;
  TDataSet* ds = m_held;
  m_held = nullptr;
  // Band events may have closed or refilled it: the row comes back only where it still is.
  if (ds->Active() && ds->BookmarkValid(m_bookmark)) ds->GotoBookmark(m_bookmark);
  ds->EnableControls();
}

}  // namespace report
