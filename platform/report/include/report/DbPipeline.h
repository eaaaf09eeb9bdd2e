#pragma once

#include "report/Pipeline.h"

#include <QPointer>

class TDataSet;
class TDataSource;

namespace report {

// Rows of the dataset behind a data source. The report never opens or closes the dataset: a
// closed dataset (or none) reads as no rows. The cursor is the dataset's own, so band events
// reading the dataset's fields see the row being printed.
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

 private:
  TDataSet* openDataSet() const;

  QPointer<TDataSource> m_source;
};

}  // namespace report

// The pipeline over a data source, as the report forms name its type.
using TppBDEPipeline = report::DbPipeline;
