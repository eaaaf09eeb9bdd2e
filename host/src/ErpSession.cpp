#include "ErpSession.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStandardPaths>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstring>

#include "rtl/NativeFileName.h"
#include "zdb/Erp.h"

namespace {

// Readable (writable) both by the mode bits of its owner and for this process: a folder the
// owner shut is refused even when the process could override it (as root can).
bool allowed(const QString& path, bool write) {
  struct stat st {};
  const QByteArray p = NativeFileName(path);
  if (::stat(p.constData(), &st) != 0) return false;
  const bool folder = S_ISDIR(st.st_mode);
  const mode_t bits = write ? S_IWUSR : (folder ? S_IRUSR | S_IXUSR : S_IRUSR);
  const int mode = write ? W_OK : (folder ? R_OK | X_OK : R_OK);
  return (st.st_mode & bits) == bits && ::access(p.constData(), mode) == 0;
}

// The first folder above `dir` that exists but may not be passed through (its search bit, by
// the owner's mode bits and for this process); empty when every one may.
QString closedAncestor(const QString& dir) {
  QStringList parts = dir.split(u'/', Qt::SkipEmptyParts);
  parts.removeLast();
  QString path;
  for (const QString& part : parts) {
    path += u'/' + part;
    struct stat st {};
    const QByteArray p = NativeFileName(path);
    if (::stat(p.constData(), &st) != 0) return errno == EACCES ? path : QString();
    if (!S_ISDIR(st.st_mode)) return {};
    if (!(st.st_mode & S_IXUSR) || ::access(p.constData(), X_OK) != 0) return path;
  }
  return {};
}

// The folder's name as the clerk reads it (a byte that is no UTF-8 as \xNN).
QString native(const QString& path) {
  return FileNameForDisplay(path);
}

// The folder named, from the root: its bytes kept as given (Qt's own paths would turn a byte
// that is no UTF-8 into U+FFFD, another folder).
QString absoluteFolder(const QString& path) {
  QString full = path;
  if (!path.startsWith(u'/')) {
    QByteArray here(PATH_MAX, Qt::Uninitialized);
    if (::getcwd(here.data(), size_t(here.size()))) {
      here.truncate(qsizetype(std::strlen(here.constData())));
      full = FileNameFromNative(here) + u'/' + path;
    }
  }
  QStringList parts;
  for (const QString& part : full.split(u'/', Qt::SkipEmptyParts)) {
    if (part == QLatin1String(".")) continue;
    if (part == QLatin1String("..") && !parts.isEmpty())
      parts.removeLast();
    else if (part != QLatin1String(".."))
      parts << part;
  }
  return u'/' + parts.join(u'/');
}

// The folder and those above it, by their bytes.
bool makeFolders(const QString& dir) {
  const QByteArray bytes = NativeFileName(dir);
  for (qsizetype slash = bytes.indexOf('/', 1);; slash = bytes.indexOf('/', slash + 1)) {
    const QByteArray part = slash < 0 ? bytes : bytes.left(slash);
    if (::mkdir(part.constData(), 0777) != 0 && errno != EEXIST) return false;
    if (slash < 0) return true;
  }
}

bool emptyFolder(const QString& dir) {
  DIR* d = ::opendir(NativeFileName(dir).constData());
  if (!d) return false;
  bool empty = true;
  while (const dirent* e = ::readdir(d))
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) empty = false;
  ::closedir(d);
  return empty;
}

}  // namespace

QString ErpSession::checkFolder(const QString& dir, bool& create) {
  create = false;
  // Behind a closed folder the database cannot be seen, let alone created.
  if (const QString closed = closedAncestor(dir); !closed.isEmpty())
    return QStringLiteral("Sem permissão para abrir a pasta \"%1\": a pasta \"%2\" não dá acesso.")
        .arg(native(dir), native(closed));
  struct stat st {};
  const bool exists = ::stat(NativeFileName(dir).constData(), &st) == 0;
  if (exists && !S_ISDIR(st.st_mode))
    return QStringLiteral("\"%1\" não é uma pasta.").arg(native(dir));
  if (!exists) {
    if (!makeFolders(dir))
      return QStringLiteral("A pasta \"%1\" não existe e não pôde ser criada.").arg(native(dir));
    create = true;
    return {};
  }
  if (!allowed(dir, false))
    return QStringLiteral("Sem permissão de leitura na pasta \"%1\".").arg(native(dir));
  const QString main = dir + QStringLiteral("/main.db");
  if (::access(NativeFileName(main).constData(), F_OK) != 0) {
    // An empty folder becomes a new database; one holding other files is not the ERP's.
    if (!emptyFolder(dir))
      return QStringLiteral("A pasta \"%1\" não contém um banco de dados do ERP (main.db).")
          .arg(native(dir));
    create = true;
  } else if (!allowed(main, false)) {
    return QStringLiteral("Sem permissão de leitura no banco de dados \"%1\".").arg(native(main));
  }
  // The host writes the session rows for every plug-in it hands the connection to.
  if (!allowed(dir, true) || (!create && !allowed(main, true)))
    return QStringLiteral(
               "O banco de dados em \"%1\" é somente leitura: o ERP grava nele a "
               "sessão de cada plug-in e não pode usá-lo assim.")
        .arg(native(dir));
  return {};
}

ErpSession::ErpSession(const Options& options) : m_options(options) {
  const bool useDemo = options.dir.isEmpty();
  m_dir = useDemo ? defaultDemoDir() : absoluteFolder(options.dir);
  bool create = false;
  if (const QString problem = checkFolder(m_dir, create); !problem.isEmpty())
    throw StartupError(problem);
  try {
    if (create) zdb::erp::createDatabase(m_dir);
    m_conn = zdb::Connection::open(m_dir);
    // Reading the catalogue proves the files are databases, not just files.
    m_conn->scalar(QStringLiteral("select count(*) from zelta.zelta_session"));
    if (create && (useDemo || options.demo)) zdb::erp::fillDemo(*m_conn, 1);
    m_conn->setUser(options.user);
  } catch (const std::exception& e) {
    // The server's words in Portuguese; the engine's own stay as the technical detail.
    const QString raw = QString::fromUtf8(e.what());
    const QString shown = zdb::erp::inPortuguese(raw);
    throw StartupError(QStringLiteral("O banco de dados em \"%1\" não pôde ser aberto: %2")
                           .arg(native(m_dir), shown) +
                       (shown == raw ? QString() : QStringLiteral("\n\nDetalhe técnico: ") + raw));
  }
}

QString ErpSession::defaultDemoDir() {
  const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return QDir(base).filePath(QStringLiteral("erp-host/demo"));
}

bool ErpSession::hasCompany(int code) {
  return m_conn
             ->scalar(QStringLiteral("select count(*) from zelta_fis.empresa "
                                     "where codigo_empresa = :codigo"),
                      {{QStringLiteral("codigo"), code}})
             .toInt() > 0;
}

QList<std::pair<QString, QString>> ErpSession::parameters() const {
  // What the ERP's BDE alias carries. No password: the plug-ins never need one.
  QList<std::pair<QString, QString>> p = {
      {QStringLiteral("SERVER NAME"), m_dir},
      {QStringLiteral("USER NAME"), m_options.user},
      {QStringLiteral("NET PROTOCOL"), QString()},
      {QStringLiteral("OPEN MODE"), QStringLiteral("READ/WRITE")},
      {QStringLiteral("SCHEMA CACHE SIZE"), QStringLiteral("8")},
      {QStringLiteral("LANGDRIVER"), QString()},
      {QStringLiteral("SQLQRYMODE"), QString()},
      {QStringLiteral("SQLPASSTHRU MODE"), QStringLiteral("SHARED AUTOCOMMIT")},
      {QStringLiteral("SCHEMA CACHE TIME"), QStringLiteral("-1")},
      {QStringLiteral("MAX ROWS"), QStringLiteral("-1")},
      {QStringLiteral("BATCH COUNT"), QStringLiteral("200")},
      {QStringLiteral("ENABLE SCHEMA CACHE"), QStringLiteral("FALSE")},
      {QStringLiteral("ENABLE BCD"), QStringLiteral("FALSE")},
      {QStringLiteral("ENABLE INTEGERS"), QStringLiteral("FALSE")},
      {QStringLiteral("ROWSET SIZE"), QStringLiteral("20")},
      {QStringLiteral("LANGUAGE"), QString::number(m_options.language)},
      {QStringLiteral("DEFAULT COMPANY"), QString::number(m_options.company)},
  };
  for (const auto& [name, value] : m_options.extraParams) {
    bool replaced = false;
    for (auto& [n, v] : p)
      if (n.compare(name, Qt::CaseInsensitive) == 0) {
        v = value;
        replaced = true;
      }
    if (!replaced) p.append({name, value});
  }
  return p;
}

QString ErpSession::parameter(const QString& name) const {
  for (const auto& [n, v] : parameters())
    if (n.compare(name, Qt::CaseInsensitive) == 0) return v;
  return {};
}

void ErpSession::writeSessionRows() {
  // The rows and the current company are one transaction, never half a session. It ends
  // before DBSync: a DBSync that fails shows its error box, which must not hold the database's
  // write lock while open.
  const bool own = !m_conn->inTransaction();
  if (own) m_conn->beginTransaction(zdb::Connection::Locks::AsWritten);
  auto rollback = qScopeGuard([&] {
    if (own) m_conn->rollback();
  });
  m_conn->execute(QStringLiteral("delete from zelta.zelta_session where name like '*BDE*%'"));
  // Translated and prepared once for every row.
  zdb::Statement insert =
      m_conn->prepare(QStringLiteral("insert into zelta.zelta_session (name, c_value, n_value) "
                                     "values (:name, :value, :n)"));
  int n = 0;
  for (const auto& [name, value] : parameters()) {
    insert.bind(QStringLiteral("name"), QString(QStringLiteral("*BDE*") + name));
    insert.bind(QStringLiteral("value"), value);
    insert.bind(QStringLiteral("n"), ++n);
    insert.execute();
  }
  // The ERP's current company, as the ERP sets it at log-in: the default company.
  bool ok = false;
  const int company = parameter(QStringLiteral("DEFAULT COMPANY")).trimmed().toInt(&ok);
  if (ok)
    m_conn->execute(QStringLiteral("BEGIN ZELTA.PKG_ZELTA.SET_EMPRESA(:empresa); END;"),
                    {{QStringLiteral("empresa"), company}});
  rollback.dismiss();
  if (own) m_conn->commit();
}
