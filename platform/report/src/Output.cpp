#include "report/Output.h"

#include "rtl/Exceptions.h"

#include <QDir>
#include <QPrinterInfo>
#include <QStandardPaths>

namespace report {

namespace {

PrintDialogService* g_service = nullptr;

struct DeviceName {
  DeviceType type;
  const char* name;
};
constexpr DeviceName kDevices[] = {
    {DeviceType::Screen, "Screen"},
    {DeviceType::Printer, "Printer"},
    {DeviceType::PdfFile, "PDFFile"},
    {DeviceType::ArchiveFile, "ArchiveFile"},
};

}  // namespace

PrintDialogService& builtInPrintDialogService();

DeviceType deviceTypeFromName(const QString& name) {
  for (const DeviceName& d : kDevices)
    if (name.compare(QLatin1String(d.name), Qt::CaseInsensitive) == 0) return d.type;
  throw Exception(QStringLiteral("Dispositivo de saída desconhecido: '%1'").arg(name));
}

QString deviceTypeName(DeviceType type) {
  for (const DeviceName& d : kDevices)
    if (d.type == type) return QLatin1String(d.name);
  return {};
}

void setPrintDialogService(PrintDialogService* service) {
  g_service = service;
}

PrintDialogService& printDialogService() {
  return g_service ? *g_service : builtInPrintDialogService();
}

QString expandFileName(const QString& fileName) {
  QString out = fileName;
  static const QString token = QStringLiteral("($MyDocuments)");
  if (out.contains(token, Qt::CaseInsensitive)) {
    // A fresh account may have no Documents folder yet: its home stands in, as a file there
    // can be written where the proposed folder could not.
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty() || !QDir(docs).exists()) docs = QDir::homePath();
    out.replace(token, docs, Qt::CaseInsensitive);
  }
  out.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return QDir::cleanPath(out);
}

QStringList installedPrinters() {
  return QPrinterInfo::availablePrinterNames();
}

}  // namespace report
