/*
 * Keeps sheets as sparse maps of cells in memory and turns them into an .xlsx file on save. The
 * write, width and clear methods only change the maps; libxlsxwriter is not touched until save(),
 * which replays columns and cells into it, lets it build a temporary file and then copies the
 * bytes to the target. Errors from the library are turned into Portuguese reasons and raised, and
 * the target is committed as the very last step.
 */
#include "xlsx/Workbook.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryFile>

#include "XlsxWriterLibrary.h"

#include <algorithm>

#include "rtl/Exceptions.h"
#include "rtl/FailureReason.h"
#include "rtl/OutputFile.h"

namespace xlsx {

namespace {

// Returned by reference for cells never written, so it has to live as long as the program.
const Cell kEmpty;

// Why the workbook could not be made, in the user's words (the writer's texts are English).
QString reason(lxw_error error) {
  switch (error) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
      return QStringLiteral("memória insuficiente");
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
      return QStringLiteral("não foi possível usar um arquivo temporário");
    case LXW_ERROR_SHEETNAME_LENGTH_EXCEEDED:
    case LXW_ERROR_INVALID_SHEETNAME_CHARACTER:
    case LXW_ERROR_SHEETNAME_START_END_APOSTROPHE:
    case LXW_ERROR_SHEETNAME_ALREADY_USED:
      return QStringLiteral("nome de planilha inválido");
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
      return QStringLiteral("um texto passa do limite de 32.767 caracteres de uma célula");
    case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE:
      return QStringLiteral("uma célula fica fora dos limites da planilha");
    default:
      return QStringLiteral("falha ao montar o arquivo (código %1)").arg(int(error));
  }
}

}  // namespace

// Writing replaces the whole cell, kind included: a number written over a text leaves no text
// behind.
void Worksheet::writeText(int row, int col, const QString& text) {
  m_cells[{row, col}] = Cell{Cell::Kind::Text, text, 0};
}
void Worksheet::writeNumber(int row, int col, double value) {
  m_cells[{row, col}] = Cell{Cell::Kind::Number, {}, value};
}
void Worksheet::writeDateTime(int row, int col, TDateTime value) {
  m_cells[{row, col}] = Cell{Cell::Kind::DateTime, {}, value.Value()};
}
// Looks up with find and not with [], so reading a blank cell does not create it and rowCount()
// stays the same.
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
// The map is ordered by row first, so the last column can be in any entry and all are scanned; a
// sheet with no cells gives 0.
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
// Adding can move the sheets in memory, so references got earlier from sheet() or addSheet() must
// not be used afterwards. An unnamed sheet is named by its position: the first is "Sheet1".
Worksheet& Workbook::addSheet(const QString& name) {
  m_sheets.emplace_back(name.isEmpty() ? QStringLiteral("Sheet%1").arg(sheetCount() + 1) : name);
  return m_sheets.back();
}
void Workbook::clear() {
  m_sheets.clear();
  addSheet();
}

void Workbook::save(const QString& fileName) {
  // The writer makes the workbook in a file of its own; the target gets it only when it is
  // whole, through the one way outputs are written.
  OutputFile target(fileName);
  target.device();  // a target that cannot be written fails before the work
  const XlsxWriterLibrary& x = XlsxWriterLibrary::get();
  // Opened only to create the file and get its unique name, then closed so that the library can
  // write to that path. It is removed when staged goes out of scope, on failure too.
  QTemporaryFile staged(QDir(QDir::tempPath()).filePath(QStringLiteral("planilha-XXXXXX.xlsx")));
  if (!staged.open()) throwWriteFailure(fileName, reason(LXW_ERROR_CREATING_TMPFILE));
  staged.close();
  const QByteArray path = QFile::encodeName(staged.fileName());
  lxw_workbook* wb = x.workbook_new(path.constData());
  if (!wb) throwWriteFailure(fileName, reason(LXW_ERROR_CREATING_TMPFILE));
  // Closing also frees the workbook, which would leak if the exception left first. The code after
  // a giveUp call relies on it not returning.
  const auto giveUp = [&](lxw_error error) {
    x.workbook_close(wb);
    throwWriteFailure(fileName, reason(error));
  };
  lxw_format* data = x.workbook_add_format(wb);
  // Dates are written as plain numbers; without this format 43862 would show as a number and not
  // as 01/02/2020.
  x.format_set_num_format(data, "dd/mm/yyyy hh:mm:ss");
  // Sheet names must be unique in a workbook: repeated ones get a number.
  QSet<QString> used;
  for (const Worksheet& s : m_sheets) {
    // Names are cut to the 31 characters a sheet name may have and compared in upper case, since
    // Excel treats "Dados" and "DADOS" as the same. A repeated "Relatório" becomes "Relatório 2";
    // cutting to 28 leaves room for the space and two digits.
    QString name = s.name().left(31);
    for (int i = 2; used.contains(name.toUpper()); ++i)
      name = s.name().left(28) + QStringLiteral(" %1").arg(i);
    used.insert(name.toUpper());
    lxw_worksheet* ws = x.workbook_add_worksheet(wb, name.toUtf8().constData());
    // The library gives only a null pointer here and no code, so the sheet name reason is used.
    if (!ws) giveUp(LXW_ERROR_SHEETNAME_ALREADY_USED);
    // A column registered by addColumn without a width holds 0 and keeps the default width.
    for (const auto& [col, largura] : s.columns())
      if (largura > 0) x.worksheet_set_column(ws, lxw_col_t(col), lxw_col_t(col), largura, nullptr);
    for (const auto& [pos, c] : s.cells()) {
      const auto r = lxw_row_t(pos.first);
      const auto k = lxw_col_t(pos.second);
      lxw_error error = LXW_NO_ERROR;
      switch (c.kind) {
        case Cell::Kind::Text:
          error = x.worksheet_write_string(ws, r, k, c.text.toUtf8().constData(), nullptr);
          break;
        case Cell::Kind::Number:
          error = x.worksheet_write_number(ws, r, k, c.number, nullptr);
          break;
        case Cell::Kind::DateTime:
          error = x.worksheet_write_number(ws, r, k, c.number, data);
          break;
        case Cell::Kind::Empty:
          break;
      }
      // A cell the writer refuses (a text too long for a cell) is never dropped in silence.
      if (error != LXW_NO_ERROR) giveUp(error);
    }
  }
  // The file is built during this call, so disk errors surface here. It also frees wb, so giveUp
  // must not be used from here on.
  const lxw_error error = x.workbook_close(wb);
  if (error != LXW_NO_ERROR) throwWriteFailure(fileName, reason(error));
  if (!staged.open()) throwWriteFailure(fileName, reason(LXW_ERROR_READING_TMPFILE));
  const QByteArray bytes = staged.readAll();
  // A short write, as on a full disk, must not reach commit().
  if (target.device().write(bytes) != bytes.size()) target.fail();
  target.commit();
}

}  // namespace xlsx
