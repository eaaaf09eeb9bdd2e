#pragma once

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "vcl/Controls.h"
#include "vcl/DBGrids.h"

class TDataSource;
class TField;
class TcxGridDBTableView;

// A column of a grid view: its field, caption, width, editing, check-box values, band.
class TcxGridColumn {
 public:
  TcxGridColumn(TcxGridDBTableView* view, int index, const QString& name);
  QString Name() const { return m_name; }
  int Index() const { return m_index; }
  TcxGridDBTableView* GridView() const { return m_view; }
  QString FieldName() const;  // DataBinding.FieldName
  void SetFieldName(const QString& name);
  TField* Field() const;
  QString Caption() const;
  void SetCaption(const QString& caption);
  int Width() const;
  void SetWidth(int width);
  int MinWidth = 0;
  void SetHeaderAlignment(TAlignment alignment);
  void SetAlignment(TAlignment alignment);
  bool Visible() const;
  void SetVisible(bool visible);
  bool Editing() const;  // Options.Editing
  void SetEditing(bool editing);
  // Shown as a check box, ticked for `checked`, unticked for `unchecked`.
  void SetCheckBox(const QString& checked = QStringLiteral("1"),
                   const QString& unchecked = QStringLiteral("0"));
  bool IsCheckBox() const;
  int BandIndex = 0;  // banded views

 private:
  vcl::ColumnBinding& b() const;
  TcxGridDBTableView* m_view;
  int m_index;
  QString m_name;
};

enum TcxSummaryKind { skNone, skSum, skMin, skMax, skCount, skAverage };

// Table view of the grid pack over a data source: columns, a check-box column, a footer with
// summaries under their columns (FormatFloat formats such as "Total:,0"), best fit and row
// colours.
class TcxGridDBTableView : public QWidget, public vcl::Control {
 public:
  TcxGridDBTableView(QWidget* parent, const QString& name);
  ~TcxGridDBTableView() override;
  QString ClassName() const override { return QStringLiteral("TcxGridDBTableView"); }

  TDataSource* DataSource() const;  // DataController.DataSource
  void SetDataSource(TDataSource* source);

  TcxGridColumn* CreateColumn(const QString& name, const QString& fieldName, const QString& caption,
                              int width = 64);
  int ColumnCount() const { return int(m_columns.size()); }
  TcxGridColumn* Columns(int index) const { return m_columns.at(size_t(index)).get(); }
  TcxGridColumn* ColumnByFieldName(const QString& fieldName) const;

  void AddFooterSummary(const QString& fieldName, TcxSummaryKind kind, const QString& format);
  bool FooterVisible() const;
  void SetFooterVisible(bool visible);
  // The footer's text under a column (empty without a summary).
  QString FooterText(int column) const;
  Variant FooterValue(int column) const;

  void SetHeaderAlignment(TAlignment alignment);  // every column's caption
  void SetColumnAutoWidth(bool fit);              // columns share the grid's width
  void ApplyBestFit();                            // columns fitted to their content
  // Columns as wide as their texts within the view, fitted again as the view is resized.
  void SetBestFitInView(bool fit) { m_table->SetFitToView(fit); }
  void SetEditing(bool editing);
  std::function<void(int recNo, QColor& background, QColor& text)>& RowColors() {
    return m_table->RowColors();
  }

  vcl::DataTableView* table() const { return m_table; }
  vcl::ColumnBinding& binding(int index) { return m_table->binding(index); }

 protected:
  // Room above the table (banded views draw their bands there).
  virtual int bandHeight() const { return 0; }
  virtual void paintBands(class QPainter&) {}
  void resizeEvent(QResizeEvent* event) override;
  void relayout();
  QWidget* m_bandStrip = nullptr;

 private:
  struct Summary {
    QString fieldName;
    TcxSummaryKind kind;
    QString format;
  };
  friend class FooterStrip;
  friend class BandStrip;

  vcl::DataTableView* m_table;
  QWidget* m_footer;
  std::vector<std::unique_ptr<TcxGridColumn>> m_columns;
  std::vector<Summary> m_summaries;
};

// Banded table view: bands with captions over groups of columns.
class TcxGridDBBandedTableView : public TcxGridDBTableView {
 public:
  TcxGridDBBandedTableView(QWidget* parent, const QString& name);
  QString ClassName() const override { return QStringLiteral("TcxGridDBBandedTableView"); }
  int AddBand(const QString& caption);
  int BandCount() const { return int(m_bands.size()); }
  QString BandCaption(int index) const { return m_bands.at(size_t(index)); }

 protected:
  int bandHeight() const override { return m_bands.empty() ? 0 : 20; }
  void paintBands(QPainter& p) override;

 private:
  std::vector<QString> m_bands;
};

// The grid pack's grid: a container whose level shows one view.
class TcxGrid : public QWidget, public vcl::Control {
 public:
  TcxGrid(QWidget* parent, const QString& name);
  QString ClassName() const override { return QStringLiteral("TcxGrid"); }
};

class TcxGridLevel : public QObject {
 public:
  TcxGridLevel(TcxGrid* grid, const QString& name) : QObject(grid) { setObjectName(name); }
  TcxGridDBTableView* GridView = nullptr;
};
