#pragma once

#include "db/TDataSet.h"
#include "report/Pipeline.h"

#include <QPointer>

class TDataSource;

namespace report {

// Rows of the dataset behind a data source. The report never opens or closes the dataset: a
// closed dataset (or none) reads as no rows. The cursor is the dataset's own, so band events
// reading the dataset's fields see the row being printed. While a report reads it, the
// dataset's controls are detached (a grid does not follow every row) and its cursor comes back
// after, as the class library's DisableControls and a bookmark keep it.
class DbPipeline : public Pipeline {
 public:
  explicit DbPipeline(TDataSource* source = nullptr);
  ~DbPipeline() override;

  TDataSource* dataSource() const;
  void setDataSource(TDataSource* source);

  void first() override;
  void next() override;
  void prior() override;
  bool eof() const override;
  int recordCount() const override;
  Variant value(const QString& field) const override;
  bool hasField(const QString& field) const override;
  void beginReading() override;
  void endReading() override;

 private:
  TDataSet* openDataSet() const;

  QPointer<TDataSource> m_source;
  QPointer<TDataSet> m_held;
  TBookmark m_bookmark;
};

}  // namespace report

// The pipeline over a data source, as the report forms name its type.
using TppBDEPipeline = report::DbPipeline;
