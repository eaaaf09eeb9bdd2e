#pragma once

#include <xlsxwriter.h>

namespace xlsx {

// The libxlsxwriter calls the workbook uses, from the library opened on the first workbook
// written: a plug-in that never exports does not load it, nor the zip and crypto libraries it
// needs, when it is loaded itself.
struct XlsxWriterLibrary {
  decltype(&::workbook_new) workbook_new;
  decltype(&::workbook_add_format) workbook_add_format;
  decltype(&::workbook_add_worksheet) workbook_add_worksheet;
  decltype(&::workbook_close) workbook_close;
  decltype(&::format_set_num_format) format_set_num_format;
  decltype(&::worksheet_set_column) worksheet_set_column;
  decltype(&::worksheet_write_string) worksheet_write_string;
  decltype(&::worksheet_write_number) worksheet_write_number;

  // Opens the library the first time; raises Exception when it cannot be opened.
  static const XlsxWriterLibrary& get();
};

}  // namespace xlsx
