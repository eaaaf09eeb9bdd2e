/*
 * Creates automation objects from a ProgID and carries out their calls with in-memory workbooks
 * and a separately started office suite process. CreateOleObject looks the ProgID up in a table,
 * requires a suite executable and records both in a shared Impl, which later calls reach through
 * impl(). Copies of an OleObject share that Impl, so workbooks added or cleared through one copy
 * show in the others. Failures are raised as Exception.
 */
#include "automation/OleObject.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <vector>

#include "rtl/Exceptions.h"
#include "xlsx/Workbook.h"

namespace automation {

QString officeSuite() {
  // Tests for presence, not content: a variable set to an empty text must return empty here and
  // not go on to the PATH search.
  if (qEnvironmentVariableIsSet("NV_OFFICE_SUITE")) return qEnvironmentVariable("NV_OFFICE_SUITE");
  for (const char* name : {"libreoffice", "soffice"}) {
    const QString p = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (!p.isEmpty()) return p;
  }
  return {};
}

QString fileUrl(const QString& path) {
  QString p = path;
  // Must come before QFileInfo, which on Unix takes a backslash as an ordinary name character:
  // "/tmp\a\b.xlsx" becomes "/tmp/a/b.xlsx".
  p.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return QUrl::fromLocalFile(QFileInfo(p).absoluteFilePath()).toString(QUrl::FullyEncoded);
}

}  // namespace automation

namespace {

enum class Kind { Excel, ServiceManager, Desktop, Document };

const struct {
  const char* progId;
  Kind kind;
  const char* programa;
} kProgIds[] = {
    {"Excel.Application", Kind::Excel, "Microsoft Excel"},
    {"com.sun.star.ServiceManager", Kind::ServiceManager, "OpenOffice"},
    {"com.sun.star.frame.Desktop", Kind::Desktop, "OpenOffice"},
};

void openWithSuite(const QString& suite, const QString& file) {
  // The file travels as a single argument, so blanks in its name need no quoting. Only a failure
  // to start the process is raised; what the suite then does with the file is not known here.
  if (!QProcess::startDetached(suite, {file}))
    throw Exception(QStringLiteral("Não foi possível abrir \"%1\" com %2").arg(file, suite));
}

}  // namespace

struct OleObject::Impl {
  QString progId;
  Kind kind;
  QString suite;
  // Held by pointer so that references handed out by WorkbooksAdd and Workbooks survive growth of
  // the vector; Quit ends them.
  std::vector<std::unique_ptr<xlsx::Workbook>> workbooks;
  bool visible = false;
  QString url;
};

OleObject::Impl& OleObject::impl() const {
  if (!m_impl) throw Exception(QStringLiteral("Objeto de automação não atribuído"));
  return *m_impl;
}

QString OleObject::ProgId() const {
  return m_impl ? m_impl->progId : QString();
}

int OleObject::WorkbooksCount() const {
  return int(impl().workbooks.size());
}

xlsx::Workbook& OleObject::WorkbooksAdd(int) {
  impl().workbooks.push_back(std::make_unique<xlsx::Workbook>());
  return *impl().workbooks.back();
}

xlsx::Workbook& OleObject::Workbooks(int index) {
  auto& list = impl().workbooks;
  // With two workbooks, 1 and 2 pass while 0 and 3 raise.
  if (index < 1 || index > int(list.size()))
    throw Exception(QStringLiteral("Pasta de trabalho %1 inexistente").arg(index));
  return *list[size_t(index - 1)];
}

void OleObject::SaveAs(int workbook, const QString& fileName) {
  Workbooks(workbook).save(fileName);
}

void OleObject::WorkbooksOpen(const QString& fileName) {
  if (!QFileInfo::exists(fileName))
    throw Exception(QStringLiteral("Arquivo \"%1\" não encontrado").arg(fileName));
  openWithSuite(impl().suite, fileName);
}

bool OleObject::Visible() const {
  return impl().visible;
}
void OleObject::SetVisible(bool visible) {
  impl().visible = visible;
}
void OleObject::Quit() {
  impl().workbooks.clear();
}

OleObject OleObject::createInstance(const QString& serviceName) const {
  if (impl().kind != Kind::ServiceManager) throw Exception(QStringLiteral("Método não suportado"));
  return CreateOleObject(serviceName);
}

OleObject OleObject::LoadComponentFromURL(const QString& url, const QString&, int,
                                          const QStringList&) const {
  if (impl().kind != Kind::Desktop) throw Exception(QStringLiteral("Método não suportado"));
  const QString file = QUrl(url).toLocalFile();
  // A URL that is not a file URL, such as an http one, gives an empty local path and is refused
  // here, before any process starts.
  if (file.isEmpty() || !QFileInfo::exists(file))
    throw Exception(QStringLiteral("URL \"%1\" não pode ser carregada").arg(url));
  openWithSuite(impl().suite, file);
  // The document gets its own Impl, separate from the desktop's, and keeps the URL exactly as
  // passed for Url().
  auto doc = std::make_shared<Impl>();
  doc->progId = QStringLiteral("com.sun.star.document");
  doc->kind = Kind::Document;
  doc->suite = impl().suite;
  doc->url = url;
  return OleObject(std::move(doc));
}

QString OleObject::Url() const {
  return impl().url;
}

OleObject CreateOleObject(const QString& progId) {
  for (const auto& p : kProgIds) {
    if (progId.compare(QLatin1String(p.progId), Qt::CaseInsensitive) != 0) continue;
    const QString suite = automation::officeSuite();
    // The lookup also covers a suite named by the environment variable, so a name that cannot be
    // run counts as not installed.
    if (suite.isEmpty() || QStandardPaths::findExecutable(suite).isEmpty())
      throw Exception(
          QStringLiteral("%1 não está instalado (%2)").arg(QLatin1String(p.programa), progId));
    auto impl = std::make_shared<OleObject::Impl>();
    // Keeps the table's spelling: "excel.application" reads back as "Excel.Application".
    impl->progId = QLatin1String(p.progId);
    impl->kind = p.kind;
    impl->suite = suite;
    return OleObject(std::move(impl));
  }
  throw Exception(QStringLiteral("Classe não registrada: %1").arg(progId));
}

OleObject GetActiveOleObject(const QString& progId) {
  throw Exception(QStringLiteral("Operação não disponível: nenhum %1 em execução").arg(progId));
}
