#include "vcl/DataSetModel.h"

#include "db/TDataSet.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include "vcl/Controls.h"
#include "vcl/Guard.h"

namespace vcl {

DataSetModel::DataSetModel(QObject* parent, std::vector<ColumnBinding>* columns)
    : QAbstractTableModel(parent), m_columns(columns) {
  m_link.onDataSetChanged = [this] { reset(); };
  m_link.onRecordChanged = [this](TField*) {
    TDataSet* ds = m_link.DataSet();
    if (!ds || !ds->Active()) return;
    if (rowCount() != ds->RecordCount()) {
      reset();
      return;
    }
    const int row = ds->RecNo() - 1;
    if (row >= 0) emit dataChanged(index(row, 0), index(row, columnCount() - 1));
  };
  m_link.onStateChanged = [this] {
    TDataSet* ds = m_link.DataSet();
    if (ds && ds->Active() && rowCount() != ds->RecordCount()) reset();
  };
}

void DataSetModel::reset() {
  beginResetModel();
  endResetModel();
}

TField* DataSetModel::fieldOf(int column) const {
  if (column < 0 || column >= int(m_columns->size())) return nullptr;
  return m_link.Field((*m_columns)[column].fieldName);
}

int DataSetModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || !m_link.Active()) return 0;
  return m_link.DataSet()->RecordCount();
}

int DataSetModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(m_columns->size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const {
  // Painting runs inside Qt's event handling: a value that cannot be shown shows nothing.
  try {
    return cell(index, role);
  } catch (...) {
    return {};
  }
}

QVariant DataSetModel::cell(const QModelIndex& index, int role) const {
  TField* f = fieldOf(index.column());
  if (!f || !index.isValid()) return {};
  const ColumnBinding& c = (*m_columns)[index.column()];
  TDataSet* ds = m_link.DataSet();
  const int recNo = index.row() + 1;
  switch (role) {
    case Qt::DisplayRole:
      return c.checkBox ? QVariant() : QVariant(ds->DisplayTextAt(recNo, *f));
    case Qt::CheckStateRole:
      if (!c.checkBox) return {};
      return ds->DisplayTextAt(recNo, *f) == c.checkedValue ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
      return int(c.alignmentSet ? qtAlignment(c.alignment)
                                : (f->AlignRight() ? Qt::AlignRight | Qt::AlignVCenter
                                                   : Qt::AlignLeft | Qt::AlignVCenter));
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: {
      if (!rowColors) return {};
      QColor background, text;
      rowColors(recNo, background, text);
      const QColor& color = role == Qt::BackgroundRole ? background : text;
      return color.isValid() ? QVariant(color) : QVariant();
    }
    default:
      return {};
  }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= int(m_columns->size()))
    return QAbstractTableModel::headerData(section, orientation, role);
  const ColumnBinding& c = (*m_columns)[section];
  if (role == Qt::DisplayRole) return c.caption;
  if (role == Qt::TextAlignmentRole) return int(qtAlignment(c.titleAlignment));
  return {};
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (index.isValid() && (*m_columns)[index.column()].checkBox && !readOnly &&
      !(*m_columns)[index.column()].readOnly)
    f |= Qt::ItemIsUserCheckable;
  return f;
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::CheckStateRole || !(flags(index) & Qt::ItemIsUserCheckable)) return false;
  TField* f = fieldOf(index.column());
  TDataSet* ds = m_link.DataSet();
  if (!f || !ds) return false;
  const ColumnBinding& c = (*m_columns)[index.column()];
  bool done = false;
  // Reached from the view's event handling: a refused post goes to the application's handler.
  guarded(nullptr, [&] {
    ds->SetRecNo(index.row() + 1);
    ds->Edit();
    f->SetAsString(value.toInt() == Qt::Checked ? c.checkedValue : c.uncheckedValue);
    ds->Post();
    done = true;
  });
  return done;
}

}  // namespace vcl
