#pragma once

#include <QString>

#include <map>
#include <utility>
#include <vector>

#include "rtl/DateTime.h"

namespace xlsx {

// A cell: empty, text, number or date-time (kept as the text it was given, so leading zeros
// of text columns stay).
struct Cell {
  enum class Kind { Empty, Text, Number, DateTime };
  Kind kind = Kind::Empty;
  QString text;
  double number = 0;  // numbers, and dates as days since 1899-12-30
};

class Worksheet {
 public:
  explicit Worksheet(QString name) : m_name(std::move(name)) {}
  const QString& name() const { return m_name; }
  void setName(const QString& name) { m_name = name; }

  // Rows and columns from 0.
  void writeText(int row, int col, const QString& text);
  void writeNumber(int row, int col, double value);
  void writeDateTime(int row, int col, TDateTime value);
  const Cell& cell(int row, int col) const;
  // Width in characters; 0 when never set.
  double columnWidth(int col) const;
  void setColumnWidth(int col, double width);
  // Columns registered in the sheet's column list.
  void addColumn(int col) { m_columns[col]; }
  int rowCount() const;     // last used row + 1
  int columnCount() const;  // last used column + 1
  void clear();

  const std::map<std::pair<int, int>, Cell>& cells() const { return m_cells; }
  const std::map<int, double>& columns() const { return m_columns; }

 private:
  QString m_name;
  std::map<std::pair<int, int>, Cell> m_cells;
  std::map<int, double> m_columns;
};

// A workbook held in memory until it is saved.
class Workbook {
 public:
  Workbook();
  const QString& fileName() const { return m_fileName; }
  void setFileName(const QString& f) { m_fileName = f; }
  int sheetCount() const { return int(m_sheets.size()); }
  Worksheet& sheet(int index);  // raises Exception out of range
  Worksheet& addSheet(const QString& name = {});
  void clear();  // one empty sheet again

  // Writes the .xlsx file whole or not at all (the earlier file stays); raises Exception with
  // the reason in Portuguese, also for a cell the writer refuses (a text over 32,767 characters).
  void save(const QString& fileName);
  void save() { save(m_fileName); }

 private:
  QString m_fileName;
  std::vector<Worksheet> m_sheets;
};

}  // namespace xlsx
