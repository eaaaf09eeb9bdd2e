#pragma once

#include <QObject>
#include <QPointer>

#include <exception>
#include <functional>

#include "db/FieldType.h"

class TDataSet;
class TField;

// Links a dataset to data-aware controls and report pipelines and tells them what changed.
class TDataSource : public QObject {
  Q_OBJECT

 public:
  explicit TDataSource(QObject* owner = nullptr);
  ~TDataSource() override;

  TDataSet* DataSet() const;
  void SetDataSet(TDataSet* dataSet);
  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool enabled);
  // A control's edit puts the dataset in edit mode when this is set.
  bool AutoEdit() const { return m_autoEdit; }
  void SetAutoEdit(bool autoEdit) { m_autoEdit = autoEdit; }
  TDataSetState State() const;
  void Edit();  // for controls: Edit when AutoEdit and the dataset is browsing
  // Before a post: the controls put into the record what they hold and it does not yet; the
  // first control's refusal is raised once all were asked.
  void UpdateRecord();
  void RefuseUpdate(std::exception_ptr error);  // for controls, from updateRecord

  // field is null when the whole record (or the dataset) changed.
  std::function<void(TDataSource&, TField*)> OnDataChange;
  std::function<void(TDataSource&)> OnStateChange;

 signals:
  void dataSetChanged();              // opened, closed, records added, removed or reloaded
  void recordChanged(TField* field);  // a value of the current record (null: the record)
  void scrolled();                    // another record became current
  void stateChanged();
  // Before a post: the controls put into the record what they hold and it does not yet.
  void updateRecord();

 private:
  friend class TDataSet;
  void Deliver(int change, TField* field);

  QPointer<TDataSet> m_dataSet;
  std::exception_ptr m_refusal;
  bool m_enabled = true;
  bool m_autoEdit = true;
};
