#pragma once

#include "rtl/Variant.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace report {

// Rows a report reads. The report never opens or closes the data behind it. Like a dataset,
// `next()` on the last row sets `eof()` and stays on that row, so page footers printed after
// the last row still see its values; `prior()` steps back one row and clears `eof()`.
class Pipeline {
 public:
  virtual ~Pipeline() = default;

  virtual void first() = 0;
  virtual void next() = 0;
  virtual void prior() = 0;
  virtual bool eof() const = 0;
  virtual int recordCount() const = 0;
  // Null when there is no current row; raises Exception for a field that does not exist.
  virtual Variant value(const QString& field) const = 0;
  virtual bool hasField(const QString& field) const = 0;
  // A report reads the rows between the two: what else shows them stays where it was meanwhile
  // and finds its row again after.
  virtual void beginReading() {}
  virtual void endReading() {}
};

// Rows held in memory: for tests, benchmarks and reports built from computed data.
class MemoryPipeline : public Pipeline {
 public:
  explicit MemoryPipeline(QStringList fields = {});

  void setFields(const QStringList& fields);
  void addRow(std::vector<Variant> values);
  void clear();

  void first() override;
  void next() override;
  void prior() override;
  bool eof() const override { return m_eof; }
  int recordCount() const override { return int(m_rows.size()); }
  Variant value(const QString& field) const override;
  bool hasField(const QString& field) const override;
  int recNo() const { return m_row; }

 private:
  int column(const QString& field) const;

  QStringList m_fields;
  std::vector<std::vector<Variant>> m_rows;
  int m_row = 0;
  bool m_eof = true;
};

}  // namespace report
