#include "vcl/DBGrids.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSet>
#include <QStyle>

#include <algorithm>
#include <map>
#include <vector>

#include "db/TDataSource.h"
#include "db/TField.h"
#include "vcl/Guard.h"

vcl::ColumnBinding& TColumn::b() const {
  return m_grid->binding(m_index);
}
QString TColumn::FieldName() const {
  return b().fieldName;
}
void TColumn::SetFieldName(const QString& name) {
  b().fieldName = name;
  m_grid->model()->reset();
}
TField* TColumn::Field() const {
  return m_grid->model()->fieldOf(m_index);
}
QString TColumn::TitleCaption() const {
  return b().caption;
}
void TColumn::SetTitleCaption(const QString& caption) {
  b().caption = caption;
  emit m_grid->model()->headerDataChanged(Qt::Horizontal, m_index, m_index);
}
void TColumn::SetTitleAlignment(TAlignment alignment) {
  b().titleAlignment = alignment;
  emit m_grid->model()->headerDataChanged(Qt::Horizontal, m_index, m_index);
}
TAlignment TColumn::TitleAlignment() const {
  return b().titleAlignment;
}
int TColumn::Width() const {
  return b().width;
}
void TColumn::SetWidth(int width) {
  b().width = width;
  m_grid->applyColumnLayout();
}
TAlignment TColumn::Alignment() const {
  if (b().alignmentSet) return b().alignment;
  TField* f = Field();
  return f && f->AlignRight() ? taRightJustify : taLeftJustify;
}
void TColumn::SetAlignment(TAlignment alignment) {
  b().alignment = alignment;
  b().alignmentSet = true;
}
bool TColumn::ReadOnly() const {
  return b().readOnly;
}
void TColumn::SetReadOnly(bool readOnly) {
  b().readOnly = readOnly;
}
bool TColumn::Visible() const {
  return b().visible;
}
void TColumn::SetVisible(bool visible) {
  b().visible = visible;
  m_grid->applyColumnLayout();
}

TDBGrid* TColumn::Grid() const {
  return dynamic_cast<TDBGrid*>(m_grid);
}

bool TBookmarkList::CurrentRowSelected() const {
  TDataSet* ds = m_grid ? m_grid->model()->link().DataSet() : nullptr;
  if (!ds || !ds->Active() || ds->IsEmpty()) return false;
  const TBookmark current = ds->GetBookmark();
  for (const TBookmark& b : m_items)
    if (b == current) return true;
  return false;
}

void TBookmarkList::Clear() {
  m_items.clear();
  if (m_grid) m_grid->clearSelection();
}

vcl::DataTableView::DataTableView(QWidget* parent)
    : QTableView(parent), m_model(new vcl::DataSetModel(this, &m_bindings)) {
  m_selected.m_grid = this;
  verticalHeader()->setDefaultSectionSize(18);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  horizontalHeader()->setSectionsClickable(true);
  horizontalHeader()->setHighlightSections(false);
  auto& link = m_model->link();
  link.onDataSetChanged = [this] {
    TDataSet* ds = m_model->link().DataSet();
    if (ds && ds->Active()) attachModel();
    if (!m_persistent) rebuildAutoColumns();
    m_selected.m_items.clear();
    m_model->reset();
    if (m_fitToView)
      FitColumnsToView();
    else
      applyColumnLayout();
    followCursor();
  };
  link.onScrolled = [this] { followCursor(); };
  // A width the user dragged is the column's width from then on: reopening the data (a new
  // filter) keeps it.
  QObject::connect(horizontalHeader(), &QHeaderView::sectionResized, this,
                   [this](int section, int, int width) {
                     if (!m_layingOut && width > 0 && section >= 0 && section < ColumnCount())
                       m_bindings[size_t(section)].width = width;
                   });
  // The rows picked stay marked while another window (a print dialog) has the focus.
  QPalette p = palette();
  for (auto role : {QPalette::Highlight, QPalette::HighlightedText})
    p.setColor(QPalette::Inactive, role, p.color(QPalette::Active, role));
  setPalette(p);
  QObject::connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
    if (OnTitleClick && section >= 0 && section < ColumnCount())
      vcl::guarded(this, [this, section] { OnTitleClick(Columns(section)); });
  });
}

void vcl::DataTableView::attachModel() {
  if (m_attached) return;
  m_attached = true;
  setModel(m_model);
  QObject::connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
                   [this](const QModelIndex& current) {
                     if (!m_syncing && current.isValid())
                       vcl::guarded(this, [this, current] { rowChosen(current.row()); });
                   });
  QObject::connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
                   [this](const QItemSelection& added, const QItemSelection& removed) {
                     vcl::guarded(this, [&] { keepSelectedBookmarks(added, removed); });
                   });
  applyColumnLayout();
  followCursor();
}

void vcl::DataTableView::showEvent(QShowEvent* event) {
  attachModel();
  QTableView::showEvent(event);
}

vcl::DataTableView::~DataTableView() {
  // Unlinked quietly: a reset or a new layout now would reach views and strips torn down with
  // the grid.
  m_fitToView = false;
  m_model->blockSignals(true);
  m_model->link().SetDataSource(nullptr);
}

void vcl::DataTableView::SetDataSource(TDataSource* source) {
  m_model->link().SetDataSource(source);
}

TColumn* vcl::DataTableView::AddColumn(const QString& fieldName, const QString& title, int width) {
  if (!m_persistent) {
    m_bindings.clear();
    m_columns.clear();
    m_persistent = true;
  }
  vcl::ColumnBinding b;
  b.fieldName = fieldName;
  b.caption = title;
  b.width = width;
  m_bindings.push_back(b);
  m_columns.push_back(std::make_unique<TColumn>(this, int(m_bindings.size()) - 1));
  m_model->reset();
  applyColumnLayout();
  return m_columns.back().get();
}

void vcl::DataTableView::rebuildAutoColumns() {
  m_bindings.clear();
  m_columns.clear();
  TDataSet* ds = m_model->link().DataSet();
  if (!ds || !ds->Active()) return;
  for (int i = 0; i < ds->FieldCount(); ++i) {
    TField* f = &ds->Fields()[i];
    vcl::ColumnBinding b;
    b.fieldName = f->FieldName();
    b.caption = f->DisplayLabel();
    // As the class library's default width: the field's display width, or its title's when wider.
    const int titulo = horizontalHeader()->fontMetrics().horizontalAdvance(b.caption) + 12;
    b.width = std::max(
        {64, titulo, std::min(300, f->DisplayWidth() * fontMetrics().averageCharWidth() + 8)});
    b.visible = f->Visible();
    m_bindings.push_back(b);
    m_columns.push_back(std::make_unique<TColumn>(this, i));
  }
}

void vcl::DataTableView::applyColumnLayout() {
  m_layingOut = true;
  int soma = 0;
  int ultima = -1;
  for (int i = 0; i < ColumnCount(); ++i)
    if (m_bindings[size_t(i)].visible) {
      soma += m_bindings[size_t(i)].width;
      ultima = i;
    }
  const int livre = viewport()->width();
  const bool cresce = m_autoWidth && soma > 0 && livre > soma;
  int usado = 0;
  for (int i = 0; i < ColumnCount(); ++i) {
    const vcl::ColumnBinding& b = m_bindings[size_t(i)];
    int w = cresce && b.visible ? int(qint64(b.width) * livre / soma) : b.width;
    if (b.visible) usado += w;
    // The last column takes what the rounding left.
    if (cresce && i == ultima) w += livre - usado;
    setColumnWidth(i, w);
    setColumnHidden(i, !b.visible);
  }
  m_layingOut = false;
}

void vcl::DataTableView::FitColumnsToView() {
  constexpr int kPadding = 12;
  constexpr int kRows = 100;
  const QFontMetrics fm(font());
  const QFontMetrics fmTitle(horizontalHeader()->font());
  struct Need {
    int index, title, all;
  };
  std::vector<Need> needs;
  for (int i = 0; i < ColumnCount(); ++i) {
    if (!m_bindings[size_t(i)].visible) continue;
    Need n{i, fmTitle.horizontalAdvance(m_bindings[size_t(i)].caption) + kPadding, 0};
    n.all = n.title;
    const int rows = std::min(m_model->rowCount(), kRows);
    for (int r = 0; r < rows; ++r)
      n.all = std::max(n.all, fm.horizontalAdvance(
                                  m_model->data(m_model->index(r, i), Qt::DisplayRole).toString()) +
                                  kPadding);
    needs.push_back(n);
  }
  // The view's width shared out: columns that need less than an even share keep what they
  // need, the others split what is left evenly.
  int left = viewport()->width();
  // The rows to come may need the vertical scroll bar, which takes its room from the columns.
  if (!verticalScrollBar()->isVisible() &&
      m_model->rowCount() * verticalHeader()->defaultSectionSize() > viewport()->height())
    left -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  std::vector<Need*> open;
  for (Need& n : needs)
    open.push_back(&n);
  std::sort(open.begin(), open.end(), [](Need* a, Need* b) { return a->all < b->all; });
  std::map<int, int> width;
  for (size_t k = 0; k < open.size(); ++k) {
    const int share = std::max(0, left) / int(open.size() - k);
    const int w = std::max(open[k]->title, std::min(open[k]->all, share));
    width[open[k]->index] = w;
    left -= w;
  }
  for (const auto& [index, w] : width)
    m_bindings[size_t(index)].width = w;
  applyColumnLayout();
}

void vcl::DataTableView::SetAutoWidth(bool fit) {
  m_autoWidth = fit;
  applyColumnLayout();
}

void vcl::DataTableView::SetFitToView(bool fit) {
  m_fitToView = fit;
  if (fit) FitColumnsToView();
}

bool vcl::DataTableView::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::Resize && m_fitToView)
    FitColumnsToView();
  else if (event->type() == QEvent::Resize && m_autoWidth)
    applyColumnLayout();
  return QTableView::viewportEvent(event);
}

int vcl::DataTableView::SelectedIndex() const {
  const QModelIndex c = currentIndex();
  return c.isValid() ? c.column() : (ColumnCount() > 0 ? 0 : -1);
}

void vcl::DataTableView::SetSelectedIndex(int index) {
  if (index < 0 || index >= ColumnCount()) return;
  attachModel();
  const int row = currentIndex().isValid() ? currentIndex().row() : 0;
  m_syncing = true;
  selectionModel()->setCurrentIndex(
      m_model->index(row, index),
      m_multiSelect ? QItemSelectionModel::NoUpdate : QItemSelectionModel::ClearAndSelect);
  m_syncing = false;
}

TField* vcl::DataTableView::SelectedField() const {
  return m_model->fieldOf(SelectedIndex());
}

void vcl::DataTableView::SetReadOnly(bool readOnly) {
  m_model->readOnly = readOnly;
}

void vcl::DataTableView::SetMultiSelect(bool multiSelect) {
  m_multiSelect = multiSelect;
  setSelectionBehavior(multiSelect ? QAbstractItemView::SelectRows
                                   : QAbstractItemView::SelectItems);
  setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection
                               : QAbstractItemView::SingleSelection);
  m_selected.m_items.clear();
}

void vcl::DataTableView::followCursor() {
  if (m_syncing || !m_attached) return;
  TDataSet* ds = m_model->link().DataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return;
  const int row = ds->RecNo() - 1;
  const int column = std::max(0, SelectedIndex());
  if (currentIndex().row() == row) return;
  m_syncing = true;
  selectionModel()->setCurrentIndex(
      m_model->index(row, column),
      m_multiSelect ? QItemSelectionModel::NoUpdate : QItemSelectionModel::ClearAndSelect);
  m_syncing = false;
}

void vcl::DataTableView::rowChosen(int row) {
  TDataSet* ds = m_model->link().DataSet();
  if (ds && ds->Active() && ds->RecNo() != row + 1) ds->SetRecNo(row + 1);
}

void vcl::DataTableView::keepSelectedBookmarks(const QItemSelection& added,
                                               const QItemSelection& removed) {
  if (!m_multiSelect) return;
  TDataSet* ds = m_model->link().DataSet();
  if (!ds || !ds->Active()) return;
  // A row's bookmark: the cursor visits it and comes back, the grid not following.
  auto bookmarkOf = [this, ds](int row) {
    if (ds->RecNo() == row + 1) return ds->GetBookmark();
    const TBookmark here = ds->GetBookmark();
    m_syncing = true;
    const auto back = qScopeGuard([this] { m_syncing = false; });
    ds->SetRecNo(row + 1);
    const TBookmark b = ds->GetBookmark();
    ds->GotoBookmark(here);
    return b;
  };
  // Each row once, in the selection's order. Sets, not searches: selecting every row of a
  // long list must not cost a scan of the list per row.
  auto rowsOf = [](const QItemSelection& s) {
    QList<int> rows;
    QSet<int> seen;
    for (const QItemSelectionRange& r : s)
      for (int row = r.top(); row <= r.bottom(); ++row)
        if (!seen.contains(row)) {
          seen.insert(row);
          rows << row;
        }
    return rows;
  };
  auto key = [](const TBookmark& b) { return std::pair(b.generation, b.id); };
  if (!removed.isEmpty()) {
    QSet<std::pair<uint64_t, int64_t>> gone;
    for (int row : rowsOf(removed))
      gone.insert(key(bookmarkOf(row)));
    std::erase_if(m_selected.m_items, [&](const TBookmark& b) { return gone.contains(key(b)); });
  }
  if (!added.isEmpty()) {
    QSet<std::pair<uint64_t, int64_t>> kept;
    for (const TBookmark& b : m_selected.m_items)
      kept.insert(key(b));
    for (int row : rowsOf(added)) {
      const TBookmark b = bookmarkOf(row);
      if (!kept.contains(key(b))) {
        kept.insert(key(b));
        m_selected.m_items.push_back(b);
      }
    }
  }
}

TDBGrid::TDBGrid(QWidget* parent, const QString& name)
    : vcl::DataTableView(parent), vcl::Control(this, name) {}
