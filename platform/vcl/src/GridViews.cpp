#include "vcl/GridViews.h"

#include <QHeaderView>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

#include <climits>

#include "db/TDataSource.h"
#include "db/TField.h"
#include "rtl/Format.h"

// Strips above and below the table, drawn at the table's column positions.
class BandStrip : public QWidget {
 public:
  explicit BandStrip(TcxGridDBTableView* view) : QWidget(view), m_view(view) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    m_view->paintBands(p);
  }

 private:
  TcxGridDBTableView* m_view;
};

class FooterStrip : public QWidget {
 public:
  explicit FooterStrip(TcxGridDBTableView* view) : QWidget(view), m_view(view) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    QHeaderView* h = m_view->table()->horizontalHeader();
    const int x0 = m_view->table()->frameWidth() + m_view->table()->verticalHeader()->width();
    for (int c = 0; c < m_view->ColumnCount(); ++c) {
      if (h->isSectionHidden(c)) continue;
      const QString text = m_view->FooterText(c);
      if (text.isEmpty()) continue;
      const QRect r(x0 + h->sectionViewportPosition(c) + 2, 0, h->sectionSize(c) - 4, height());
      p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, text);
    }
  }

 private:
  TcxGridDBTableView* m_view;
};

TcxGridColumn::TcxGridColumn(TcxGridDBTableView* view, int index, const QString& name)
    : m_view(view), m_index(index), m_name(name) {}

vcl::ColumnBinding& TcxGridColumn::b() const {
  return m_view->binding(m_index);
}
QString TcxGridColumn::FieldName() const {
  return b().fieldName;
}
void TcxGridColumn::SetFieldName(const QString& name) {
  b().fieldName = name;
  m_view->table()->model()->reset();
}
TField* TcxGridColumn::Field() const {
  return m_view->table()->model()->fieldOf(m_index);
}
QString TcxGridColumn::Caption() const {
  return b().caption;
}
void TcxGridColumn::SetCaption(const QString& caption) {
  b().caption = caption;
  emit m_view->table()->model()->headerDataChanged(Qt::Horizontal, m_index, m_index);
}
int TcxGridColumn::Width() const {
  m_view->table()->attachModel();
  return m_view->table()->columnWidth(m_index);
}
void TcxGridColumn::SetWidth(int width) {
  b().width = width;
  m_view->table()->applyColumnLayout();
}
void TcxGridColumn::SetHeaderAlignment(TAlignment alignment) {
  b().titleAlignment = alignment;
}
void TcxGridColumn::SetAlignment(TAlignment alignment) {
  b().alignment = alignment;
  b().alignmentSet = true;
}
bool TcxGridColumn::Visible() const {
  return b().visible;
}
void TcxGridColumn::SetVisible(bool visible) {
  b().visible = visible;
  m_view->table()->applyColumnLayout();
}
bool TcxGridColumn::Editing() const {
  return !b().readOnly;
}
void TcxGridColumn::SetEditing(bool editing) {
  b().readOnly = !editing;
}
void TcxGridColumn::SetCheckBox(const QString& checked, const QString& unchecked) {
  b().checkBox = true;
  b().checkedValue = checked;
  b().uncheckedValue = unchecked;
  m_view->table()->model()->reset();
}
bool TcxGridColumn::IsCheckBox() const {
  return b().checkBox;
}

TcxGridDBTableView::TcxGridDBTableView(QWidget* parent, const QString& name)
    : QWidget(parent), vcl::Control(this, name), m_table(new vcl::DataTableView(this)) {
  m_bandStrip = new BandStrip(this);
  m_footer = new FooterStrip(this);
  m_footer->hide();
  m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
  auto* model = m_table->model();
  auto repaint = [this] { m_footer->update(); };
  QObject::connect(model, &QAbstractItemModel::modelReset, m_footer, repaint);
  QObject::connect(model, &QAbstractItemModel::dataChanged, m_footer, repaint);
  QObject::connect(m_table->horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
    m_footer->update();
    m_bandStrip->update();
  });
  QObject::connect(m_table->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
    m_footer->update();
    m_bandStrip->update();
  });
  // A view of a grid fills it.
  if (dynamic_cast<TcxGrid*>(vcl::Control::of(parent))) SetAlign(alClient);
  relayout();
}

TcxGridDBTableView::~TcxGridDBTableView() = default;

void TcxGridDBTableView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  relayout();
}

TDataSource* TcxGridDBTableView::DataSource() const {
  return m_table->DataSource();
}

void TcxGridDBTableView::SetDataSource(TDataSource* source) {
  m_table->SetDataSource(source);
}

TcxGridColumn* TcxGridDBTableView::CreateColumn(const QString& name, const QString& fieldName,
                                                const QString& caption, int width) {
  m_table->AddColumn(fieldName, caption, width);
  m_columns.push_back(std::make_unique<TcxGridColumn>(this, int(m_columns.size()), name));
  return m_columns.back().get();
}

TcxGridColumn* TcxGridDBTableView::ColumnByFieldName(const QString& fieldName) const {
  for (const auto& c : m_columns)
    if (c->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0) return c.get();
  return nullptr;
}

void TcxGridDBTableView::AddFooterSummary(const QString& fieldName, TcxSummaryKind kind,
                                          const QString& format) {
  m_summaries.push_back({fieldName, kind, format});
  m_footer->update();
}

bool TcxGridDBTableView::FooterVisible() const {
  return !m_footer->isHidden();
}

void TcxGridDBTableView::SetFooterVisible(bool visible) {
  m_footer->setVisible(visible);
  relayout();
}

Variant TcxGridDBTableView::FooterValue(int column) const {
  if (column < 0 || column >= ColumnCount()) return Variant::Null();
  const QString field = m_columns[size_t(column)]->FieldName();
  TDataSet* ds = m_table->model()->link().DataSet();
  for (const Summary& s : m_summaries) {
    if (s.fieldName.compare(field, Qt::CaseInsensitive) != 0) continue;
    const int n = ds && ds->Active() ? ds->RecordCount() : 0;
    if (s.kind == skCount) return Variant(n);
    TField* f = m_columns[size_t(column)]->Field();
    if (!f) return Variant::Null();
    double total = 0, lo = 0, hi = 0;
    int values = 0;
    for (int r = 1; r <= n; ++r) {
      const Variant v = ds->ValueAt(r, *f);
      if (v.IsNull()) continue;
      const double d = v.AsDouble();
      lo = values ? std::min(lo, d) : d;
      hi = values ? std::max(hi, d) : d;
      total += d;
      ++values;
    }
    switch (s.kind) {
      case skSum:
        return Variant(total);
      case skMin:
        return values ? Variant(lo) : Variant::Null();
      case skMax:
        return values ? Variant(hi) : Variant::Null();
      case skAverage:
        return values ? Variant(total / values) : Variant::Null();
      case skCount:
      case skNone:
        break;
    }
  }
  return Variant::Null();
}

QString TcxGridDBTableView::FooterText(int column) const {
  if (column < 0 || column >= ColumnCount()) return {};
  const QString field = m_columns[size_t(column)]->FieldName();
  for (const Summary& s : m_summaries) {
    if (s.fieldName.compare(field, Qt::CaseInsensitive) != 0) continue;
    const Variant v = FooterValue(column);
    if (v.IsNull()) return {};
    return s.format.isEmpty() ? v.AsString() : FormatFloat(s.format, v.AsDouble());
  }
  return {};
}

void TcxGridDBTableView::SetHeaderAlignment(TAlignment alignment) {
  for (const auto& c : m_columns)
    c->SetHeaderAlignment(alignment);
}

void TcxGridDBTableView::SetColumnAutoWidth(bool fit) {
  m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  m_table->SetAutoWidth(fit);
}

void TcxGridDBTableView::ApplyBestFit() {
  m_table->SetAutoWidth(false);
  m_table->attachModel();
  m_table->resizeColumnsToContents();
  for (int i = 0; i < ColumnCount(); ++i) {
    const int w = std::max(m_table->columnWidth(i), m_columns[size_t(i)]->MinWidth);
    binding(i).width = w;
  }
  m_table->applyColumnLayout();
}

void TcxGridDBTableView::SetEditing(bool editing) {
  m_table->SetReadOnly(!editing);
}

void TcxGridDBTableView::relayout() {
  const int top = bandHeight();
  const int bottom = FooterVisible() ? 20 : 0;
  m_bandStrip->setGeometry(0, 0, width(), top);
  m_bandStrip->setVisible(top > 0);
  m_table->setGeometry(0, top, width(), std::max(0, height() - top - bottom));
  m_footer->setGeometry(0, height() - bottom, width(), bottom);
}

TcxGridDBBandedTableView::TcxGridDBBandedTableView(QWidget* parent, const QString& name)
    : TcxGridDBTableView(parent, name) {}

int TcxGridDBBandedTableView::AddBand(const QString& caption) {
  m_bands.push_back(caption);
  relayout();
  return int(m_bands.size()) - 1;
}

void TcxGridDBBandedTableView::paintBands(QPainter& p) {
  QHeaderView* h = table()->horizontalHeader();
  const int x0 = table()->frameWidth() + table()->verticalHeader()->width();
  for (int band = 0; band < BandCount(); ++band) {
    int left = INT_MAX, right = INT_MIN;
    for (int c = 0; c < ColumnCount(); ++c) {
      if (Columns(c)->BandIndex != band || h->isSectionHidden(c)) continue;
      left = std::min(left, h->sectionViewportPosition(c));
      right = std::max(right, h->sectionViewportPosition(c) + h->sectionSize(c));
    }
    if (left > right) continue;
    const QRect r(x0 + left, 0, right - left - 1, bandHeight() - 1);
    p.fillRect(r, palette().color(QPalette::Button));
    p.drawRect(r);
    p.drawText(r, Qt::AlignCenter, BandCaption(band));
  }
}

TcxGrid::TcxGrid(QWidget* parent, const QString& name)
    : QWidget(parent), vcl::Control(this, name) {}
