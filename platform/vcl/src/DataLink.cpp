#include "vcl/DataLink.h"

#include "db/TDataSet.h"
#include "db/TDataSource.h"
#include "vcl/Guard.h"

namespace vcl {

DataLink::~DataLink() {
  disconnect();
}

void DataLink::disconnect() {
  for (auto& c : m_connections)
    QObject::disconnect(c);
}

void DataLink::SetDataSource(TDataSource* source) {
  disconnect();
  m_source = source;
  if (source) {
    // A control that fails to show a change must not break the dataset operation behind it.
    m_connections[0] = QObject::connect(source, &TDataSource::dataSetChanged, [this] {
      if (onDataSetChanged) guarded(nullptr, onDataSetChanged);
    });
    m_connections[1] = QObject::connect(source, &TDataSource::recordChanged, [this](TField* f) {
      if (onRecordChanged) guarded(nullptr, [&] { onRecordChanged(f); });
    });
    m_connections[2] = QObject::connect(source, &TDataSource::scrolled, [this] {
      if (onScrolled) guarded(nullptr, onScrolled);
    });
    m_connections[3] = QObject::connect(source, &TDataSource::stateChanged, [this] {
      if (onStateChanged) guarded(nullptr, onStateChanged);
    });
    // A text the field refuses stops the post: the source raises it.
    m_connections[5] = QObject::connect(source, &TDataSource::updateRecord, [this] {
      try {
        if (onUpdateRecord) onUpdateRecord();
      } catch (...) {
        if (m_source) m_source->RefuseUpdate(std::current_exception());
      }
    });
    m_connections[4] = QObject::connect(source, &QObject::destroyed, [this] {
      m_source = nullptr;
      if (onDataSetChanged) onDataSetChanged();
    });
  }
  if (onDataSetChanged) onDataSetChanged();
}

TDataSet* DataLink::DataSet() const {
  return m_source ? m_source->DataSet() : nullptr;
}

bool DataLink::Active() const {
  TDataSet* ds = DataSet();
  return ds && ds->Active();
}

TField* DataLink::Field(const QString& name) const {
  return Active() && !name.isEmpty() ? DataSet()->FindField(name) : nullptr;
}

}  // namespace vcl
