#include "xlsx/Workbook.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <xlsxwriter.h>

#include <algorithm>

#include "rtl/Exceptions.h"

namespace xlsx {

namespace {

const Cell kEmpty;

[[noreturn]] void falha(const QString& arquivo, lxw_error erro) {
  throw Exception(QStringLiteral("Não foi possível gravar a planilha \"%1\": %2")
                      .arg(arquivo, QString::fromUtf8(lxw_strerror(erro))));
}

}  // namespace

void Worksheet::writeText(int row, int col, const QString& text) {
  m_cells[{row, col}] = Cell{Cell::Kind::Text, text, 0};
}
void Worksheet::writeNumber(int row, int col, double value) {
  m_cells[{row, col}] = Cell{Cell::Kind::Number, {}, value};
}
void Worksheet::writeDateTime(int row, int col, TDateTime value) {
  m_cells[{row, col}] = Cell{Cell::Kind::DateTime, {}, value.Value()};
}
const Cell& Worksheet::cell(int row, int col) const {
  auto it = m_cells.find({row, col});
  return it == m_cells.end() ? kEmpty : it->second;
}
double Worksheet::columnWidth(int col) const {
  auto it = m_columns.find(col);
  return it == m_columns.end() ? 0 : it->second;
}
void Worksheet::setColumnWidth(int col, double width) {
  m_columns[col] = width;
}
int Worksheet::rowCount() const {
  int n = 0;
  for (const auto& [pos, c] : m_cells)
    n = std::max(n, pos.first + 1);
  return n;
}
int Worksheet::columnCount() const {
  int n = 0;
  for (const auto& [pos, c] : m_cells)
    n = std::max(n, pos.second + 1);
  return n;
}
void Worksheet::clear() {
  m_cells.clear();
  m_columns.clear();
}

Workbook::Workbook() {
  clear();
}
Worksheet& Workbook::sheet(int index) {
  if (index < 0 || index >= sheetCount())
    throw Exception(QStringLiteral("Planilha %1 inexistente").arg(index));
  return m_sheets[size_t(index)];
}
Worksheet& Workbook::addSheet(const QString& name) {
  m_sheets.emplace_back(name.isEmpty() ? QStringLiteral("Sheet%1").arg(sheetCount() + 1) : name);
  return m_sheets.back();
}
void Workbook::clear() {
  m_sheets.clear();
  addSheet();
}

void Workbook::save(const QString& fileName) {
  const QByteArray caminho = QDir::toNativeSeparators(fileName).toLocal8Bit();
  lxw_workbook* wb = workbook_new(caminho.constData());
  if (!wb) falha(fileName, LXW_ERROR_CREATING_XLSX_FILE);
  lxw_format* data = workbook_add_format(wb);
  format_set_num_format(data, "dd/mm/yyyy hh:mm:ss");
  // Sheet names must be unique in a workbook: repeated ones get a number.
  QSet<QString> usados;
  for (const Worksheet& s : m_sheets) {
    QString nome = s.name().left(31);
    for (int i = 2; usados.contains(nome.toUpper()); ++i)
      nome = s.name().left(28) + QStringLiteral(" %1").arg(i);
    usados.insert(nome.toUpper());
    lxw_worksheet* ws = workbook_add_worksheet(wb, nome.toUtf8().constData());
    if (!ws) {
      workbook_close(wb);
      falha(fileName, LXW_ERROR_SHEETNAME_ALREADY_USED);
    }
    for (const auto& [col, largura] : s.columns())
      if (largura > 0) worksheet_set_column(ws, lxw_col_t(col), lxw_col_t(col), largura, nullptr);
    for (const auto& [pos, c] : s.cells()) {
      const auto r = lxw_row_t(pos.first);
      const auto k = lxw_col_t(pos.second);
      switch (c.kind) {
        case Cell::Kind::Text:
          worksheet_write_string(ws, r, k, c.text.toUtf8().constData(), nullptr);
          break;
        case Cell::Kind::Number:
          worksheet_write_number(ws, r, k, c.number, nullptr);
          break;
        case Cell::Kind::DateTime:
          worksheet_write_number(ws, r, k, c.number, data);
          break;
        case Cell::Kind::Empty:
          break;
      }
    }
  }
  const lxw_error erro = workbook_close(wb);
  if (erro != LXW_NO_ERROR) falha(fileName, erro);
}

}  // namespace xlsx
