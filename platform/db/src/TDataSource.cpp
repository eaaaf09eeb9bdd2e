/*
 * Connects a data set to whatever listens for its changes. Attaching registers the source with the
 * data set, and Deliver turns each change code into Qt signals first and the matching callbacks
 * after them. Disabling the source makes it look inactive and holds back everything except
 * whole-data-set changes.
 */
#include "db/TDataSource.h"

#include <utility>

#include "db/TDataSet.h"

TDataSource::TDataSource(QObject* owner) : QObject(owner) {}

TDataSource::~TDataSource() {
  if (m_dataSet) m_dataSet->DetachDataSource(this);
}

TDataSet* TDataSource::DataSet() const {
  return m_dataSet.data();
}

void TDataSource::SetDataSet(TDataSet* dataSet) {
  if (m_dataSet == dataSet) return;
  if (m_dataSet) m_dataSet->DetachDataSource(this);
  // Stored before attaching and notifying, so listeners that call DataSet() already see the new
  // one.
  m_dataSet = dataSet;
  if (m_dataSet) m_dataSet->AttachDataSource(this);
  Deliver(int(TDataSet::Change::DataSet), nullptr);
}

void TDataSource::SetEnabled(bool enabled) {
  if (m_enabled == enabled) return;
  m_enabled = enabled;
  Deliver(int(TDataSet::Change::DataSet), nullptr);
}

TDataSetState TDataSource::State() const {
  return m_dataSet && m_enabled ? m_dataSet->State() : dsInactive;
}

void TDataSource::Edit() {
  if (m_autoEdit && m_dataSet && m_dataSet->State() == dsBrowse) m_dataSet->Edit();
}

// Listeners report failure through RefuseUpdate, because exceptions must not escape a slot through
// Qt's emit. The first refusal is rethrown here, and the exchange empties m_refusal beforehand.
void TDataSource::UpdateRecord() {
  m_refusal = nullptr;
  emit updateRecord();
  if (m_refusal) std::rethrow_exception(std::exchange(m_refusal, nullptr));
}

void TDataSource::RefuseUpdate(std::exception_ptr error) {
  if (!m_refusal) m_refusal = std::move(error);
}

void TDataSource::Deliver(int change, TField* field) {
  // DataSet changes pass even when disabled; otherwise SetEnabled(false) could not announce
  // itself.
  if (!m_enabled && change != int(TDataSet::Change::DataSet)) return;
  switch (TDataSet::Change(change)) {
    case TDataSet::Change::DataSet:
      emit dataSetChanged();
      if (OnStateChange) OnStateChange(*this);
      if (OnDataChange) OnDataChange(*this, nullptr);
      break;
    case TDataSet::Change::Record:
      emit recordChanged(field);
      if (OnDataChange) OnDataChange(*this, field);
      break;
    case TDataSet::Change::Scroll:
      emit scrolled();
      if (OnDataChange) OnDataChange(*this, nullptr);
      break;
    case TDataSet::Change::State:
      emit stateChanged();
      emit recordChanged(nullptr);
      if (OnStateChange) OnStateChange(*this);
      if (OnDataChange) OnDataChange(*this, nullptr);
      break;
  }
}
