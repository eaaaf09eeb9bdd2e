#pragma once

#include <QAbstractTableModel>
#include <QColor>

#include <functional>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/DataLink.h"

class TDataSource;
class TField;

namespace vcl {

// One grid column bound to a field.
struct ColumnBinding {
  QString fieldName;
  QString caption;
  int width = 64;
  bool alignmentSet = false;
  TAlignment alignment = taLeftJustify;
  TAlignment titleAlignment = taLeftJustify;
  bool readOnly = false;
  bool visible = true;
  bool checkBox = false;  // shown as a check box: ticked when the value is checkedValue
  QString checkedValue = QStringLiteral("1");
  QString uncheckedValue = QStringLiteral("0");
};

// A thin table model over a data source: rows are the dataset's records (read in place, the
// cursor stays where the dataset has it), columns the bindings. Ticking a check-box cell
// edits and posts its record.
class DataSetModel : public QAbstractTableModel {
 public:
  DataSetModel(QObject* parent, std::vector<ColumnBinding>* columns);

  vcl::DataLink& link() { return m_link; }
  TField* fieldOf(int column) const;
  void reset();

  // Row colours: background and text for a row (record number from 1).
  std::function<void(int recNo, QColor& background, QColor& text)> rowColors;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  bool readOnly = false;

 private:
  QVariant cell(const QModelIndex& index, int role) const;
  vcl::DataLink m_link;
  std::vector<ColumnBinding>* m_columns;
};

}  // namespace vcl
