#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QString>

#include <functional>

class TDataSource;
class TDataSet;
class TField;

namespace vcl {

// Follows a data source for a data-aware control: tells it when the dataset changes, another
// record becomes current, a value of the record changes or the state changes, and asks it
// for what it holds before the record is posted.
class DataLink {
 public:
  DataLink() = default;
  ~DataLink();
  DataLink(const DataLink&) = delete;
  DataLink& operator=(const DataLink&) = delete;

  TDataSource* DataSource() const { return m_source; }
  void SetDataSource(TDataSource* source);
  TDataSet* DataSet() const;
  bool Active() const;  // a source with an open dataset
  // The named field of the dataset, nullptr when closed or absent.
  TField* Field(const QString& name) const;

  std::function<void()> onDataSetChanged;        // opened, closed, reloaded
  std::function<void(TField*)> onRecordChanged;  // null: the whole record
  std::function<void()> onScrolled;
  std::function<void()> onStateChanged;
  std::function<void()> onUpdateRecord;  // the record is about to be posted

 private:
  void disconnect();
  QPointer<TDataSource> m_source;
  QMetaObject::Connection m_connections[6];
};

}  // namespace vcl
