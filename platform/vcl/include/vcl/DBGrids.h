#pragma once

#include <QTableView>

#include <functional>
#include <memory>
#include <vector>

#include "db/TDataSet.h"
#include "vcl/Controls.h"
#include "vcl/DataSetModel.h"

class TDataSource;
class TField;
class TDBGrid;
namespace vcl {
class DataTableView;
}

// A column of a data grid: its field, title, width, alignment, read-only.
class TColumn {
 public:
  TColumn(vcl::DataTableView* grid, int index) : m_grid(grid), m_index(index) {}
  // The data grid of the column (nullptr for a column of a grid view).
  TDBGrid* Grid() const;
  vcl::DataTableView* View() const { return m_grid; }
  int Index() const { return m_index; }
  QString FieldName() const;
  void SetFieldName(const QString& name);
  TField* Field() const;
  QString TitleCaption() const;
  void SetTitleCaption(const QString& caption);
  void SetTitleAlignment(TAlignment alignment);
  TAlignment TitleAlignment() const;
  int Width() const;
  void SetWidth(int width);
  TAlignment Alignment() const;
  void SetAlignment(TAlignment alignment);
  bool ReadOnly() const;
  void SetReadOnly(bool readOnly);
  bool Visible() const;
  void SetVisible(bool visible);

 private:
  vcl::ColumnBinding& b() const;
  vcl::DataTableView* m_grid;
  int m_index;
};

// The selected rows of a multi-select grid, as bookmarks in the order they were selected.
class TBookmarkList {
 public:
  int Count() const { return int(m_items.size()); }
  const TBookmark& Items(int index) const { return m_items.at(size_t(index)); }
  const TBookmark& operator[](int index) const { return Items(index); }
  bool CurrentRowSelected() const;
  void Clear();

 private:
  friend class vcl::DataTableView;
  vcl::DataTableView* m_grid = nullptr;
  std::vector<TBookmark> m_items;
};

namespace vcl {

// A table over a data source. Without columns of its own it shows one per field, in the
// result's order. The dataset keeps the cursor: the table's current row is the dataset's.
// The Qt view takes its model the first time it is shown or its dataset is open: a hidden
// form with closed data (the look-up forms made at load) pays nothing for it.
class DataTableView : public QTableView {
 public:
  explicit DataTableView(QWidget* parent);
  ~DataTableView() override;

  TDataSource* DataSource() const { return m_model->link().DataSource(); }
  void SetDataSource(TDataSource* source);

  // Persistent columns; adding the first one stops the automatic columns.
  TColumn* AddColumn(const QString& fieldName, const QString& title, int width = 64);
  int ColumnCount() const { return int(m_bindings.size()); }
  TColumn* Columns(int index) const { return m_columns.at(size_t(index)).get(); }

  int SelectedIndex() const;  // column of the current cell
  void SetSelectedIndex(int index);
  TField* SelectedField() const;

  bool ReadOnly() const { return m_model->readOnly; }
  void SetReadOnly(bool readOnly);
  bool MultiSelect() const { return m_multiSelect; }
  void SetMultiSelect(bool multiSelect);
  TBookmarkList& SelectedRows() { return m_selected; }
  const TBookmarkList& SelectedRows() const { return m_selected; }

  std::function<void(TColumn* Column)> OnTitleClick;
  std::function<void(int recNo, QColor& background, QColor& text)>& RowColors() {
    return m_model->rowColors;
  }

  vcl::DataSetModel* model() const { return m_model; }
  vcl::ColumnBinding& binding(int index) { return m_bindings.at(size_t(index)); }
  void applyColumnLayout();
  // Columns that fill the grid: wider in proportion to their widths, never narrower.
  void SetAutoWidth(bool fit);
  // Each visible column as wide as its title and the texts of its first rows; when the whole
  // is wider than the view, the widest columns give way (never below their titles), so every
  // column stays in view.
  void FitColumnsToView();
  // FitColumnsToView again whenever the view is resized or its data is opened anew: the columns
  // follow the window (maximised, the texts a narrow window cut show whole).
  void SetFitToView(bool fit);
  // Hands the model to the Qt view now (its header, selection and widths answer from then on).
  void attachModel();

 protected:
  bool viewportEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void rebuildAutoColumns();
  void followCursor();
  void rowChosen(int row);
  // Not named selectionChanged: that would override the view's own, which repaints the rows.
  void keepSelectedBookmarks(const QItemSelection& added, const QItemSelection& removed);

  std::vector<vcl::ColumnBinding> m_bindings;
  std::vector<std::unique_ptr<TColumn>> m_columns;
  vcl::DataSetModel* m_model;
  bool m_persistent = false;
  bool m_multiSelect = false;
  bool m_syncing = false;
  bool m_layingOut = false;  // widths set by the layout, not by the user
  bool m_autoWidth = false;
  bool m_fitToView = false;
  bool m_attached = false;
  TBookmarkList m_selected;
};

}  // namespace vcl

// The class library's data grid.
class TDBGrid : public vcl::DataTableView, public vcl::Control {
 public:
  TDBGrid(QWidget* parent, const QString& name);
  QString ClassName() const override { return QStringLiteral("TDBGrid"); }
};
