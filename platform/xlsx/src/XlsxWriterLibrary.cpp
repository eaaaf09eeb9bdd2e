/*
 * Loads libxlsxwriter at run time and hands out a table of pointers to its functions. The first
 * get() opens the library and resolves each name, and later calls return the same table; a missing
 * library or function raises an Exception.
 */
#include "XlsxWriterLibrary.h"

#include <dlfcn.h>

#include "rtl/Exceptions.h"

namespace xlsx {

namespace {

// The soname the headers were built against.
constexpr char kSoname[] = "libxlsxwriter.so." LXW_SOVERSION;

// Fn comes from the member passed in, so the cast takes the header's signature. The compiler
// cannot check that name and member belong together.
template <class Fn>
void resolve(void* handle, const char* name, Fn& fn) {
  fn = reinterpret_cast<Fn>(dlsym(handle, name));
  if (!fn)
    throw Exception(QStringLiteral("A biblioteca %1 não oferece %2.")
                        .arg(QLatin1String(kSoname), QLatin1String(name)));
}

XlsxWriterLibrary open() {
  // Kept open for the process: the workbook writer may run again, and libxlsxwriter keeps no
  // state between workbooks.
  void* handle = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
  if (!handle)
    throw Exception(QStringLiteral("Não foi possível carregar a biblioteca de planilhas: %1")
                        .arg(QString::fromLocal8Bit(dlerror())));
  XlsxWriterLibrary l{};
  resolve(handle, "workbook_new", l.workbook_new);
  resolve(handle, "workbook_add_format", l.workbook_add_format);
  resolve(handle, "workbook_add_worksheet", l.workbook_add_worksheet);
  resolve(handle, "workbook_close", l.workbook_close);
  resolve(handle, "format_set_num_format", l.format_set_num_format);
  resolve(handle, "worksheet_set_column", l.worksheet_set_column);
  resolve(handle, "worksheet_write_string", l.worksheet_write_string);
  resolve(handle, "worksheet_write_number", l.worksheet_write_number);
  return l;
}

}  // namespace

const XlsxWriterLibrary& XlsxWriterLibrary::get() {
  // Initialised once, even with several threads; if open() throws, the next call tries again.
  static const XlsxWriterLibrary library = open();
  return library;
}

}  // namespace xlsx
