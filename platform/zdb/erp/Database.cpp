#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <utility>

#include "FolderFiles.h"
#include "Internal.h"
#include "ServerErrors.h"
#include "zdb/Erp.h"

namespace zdb::erp {

namespace {

QString resourceText(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    throw Error(kTableMissing, QStringLiteral("missing ERP script %1").arg(path));
  return QString::fromUtf8(f.readAll());
}

// The child tables whose key must name a row of its parent, as the server's foreign keys check
// it: each gets the same insert and update triggers, raising ORA-02291 with the key's name.
struct ParentKey {
  const char* schema;  // named by the error only: the tables live in one file
  const char* child;
  const char* column;  // the same name in the parent
  const char* parent;
  const char* constraint;
};

constexpr ParentKey kParentKeys[] = {
    {"ZELTA_VEN", "EQUIPE_VENDA_MEMBRO", "ID_EQUIPE_VENDA", "EQUIPE_VENDA",
     "FK_EQUIPE_VENDA_MEMBRO"},
    {"ZELTA_VEN", "EQUIPE_VENDA_USUARIO", "ID_EQUIPE_VENDA", "EQUIPE_VENDA",
     "FK_EQUIPE_VENDA_USUARIO"},
};

QString parentKeyTriggers() {
  QString sql;
  for (const ParentKey& k : kParentKeys) {
    const QString column = QLatin1String(k.column);
    const std::pair<const char*, QString> events[] = {{"INS", QStringLiteral("INSERT")},
                                                      {"UPD", "UPDATE OF " + column}};
    for (const auto& [suffix, event] : events)
      sql += QStringLiteral(
                 "CREATE TRIGGER %1_%2 BEFORE %3 ON %4\n"
                 "  WHEN NEW.%5 IS NOT NULL\n"
                 "   AND NOT EXISTS (SELECT 1 FROM %6 WHERE %5 = NEW.%5)\n"
                 "BEGIN\n"
                 "  SELECT RAISE(ABORT, 'ORA-02291: integrity constraint (%7.%1) violated - "
                 "parent key not found');\n"
                 "END;\n")
                 .arg(QLatin1String(k.constraint), QLatin1String(suffix), event,
                      QLatin1String(k.child), column, QLatin1String(k.parent),
                      QLatin1String(k.schema));
  }
  return sql;
}

void applySeed(Connection& conn) {
  conn.executeScript(QStringLiteral("BEGIN;\n") + seedScript() + QStringLiteral("\nCOMMIT;"));
  // The connection's checks for the tables the seed declared.
  addColumnChecks(conn.data());
  pinPlanStatistics(conn.sqliteHandle());
}

}  // namespace

QString seedScript() {
  QString seed = resourceText(QStringLiteral(":/zdb/erp/seed.sql"));
  // In their place in the seed, so the schema lists them where the seed has them.
  const qsizetype at = seed.indexOf(QLatin1String("-- @parent-keys"));
  if (at < 0) throw Error(kTableMissing, QStringLiteral("the seed has no @parent-keys line"));
  return seed.insert(at, parentKeyTriggers());
}

QString schemaOfTable(const QString& table) {
  // The seed writes its tables without schemas, each under the heading of its schema's section
  // ("-- ZELTA_VEN ---..."); a table above every heading (DUAL) is main's. Read line by line:
  // every connection's checks ask it at each open.
  static const QHash<QString, QString> schemas = [] {
    QHash<QString, QString> out;
    const QString seed = resourceText(QStringLiteral(":/zdb/erp/seed.sql"));
    const auto name = [](QStringView from) {
      qsizetype n = 0;
      while (n < from.size() && (from[n].isLetterOrNumber() || from[n] == u'_'))
        ++n;
      return from.first(n).toString().toUpper();
    };
    QString schema = QStringLiteral("MAIN");
    for (const QStringView line : QStringView(seed).split(u'\n')) {
      if (line.startsWith(u"CREATE TABLE "))
        out.insert(name(line.mid(13)), schema);
      else if (line.startsWith(u"-- ") && line.endsWith(u"---"))
        schema = name(line.mid(3));
    }
    return out;
  }();
  return schemas.value(table.toUpper(), QStringLiteral("ZELTA"));
}

void createDatabase(const QString& dir) {
  if (folderFiles::exists(dir + QStringLiteral("/main.db")) && !unfinishedDatabase(dir))
    throw serverError(ServerError::NameInUse,
                      QStringLiteral(" (database in %1)").arg(folderFiles::shown(dir)));
  // Opening with create makes the files and fills them from the seed.
  Connection::open(dir, true);
}

void seedNewDatabase(Connection& conn) {
  applySeed(conn);
}

std::unique_ptr<Connection> openMemory(const QString& user) {
  std::unique_ptr<Connection> c = Connection::openMemory();
  applySeed(*c);
  c->setUser(user);
  return c;
}

QStringList fixtureNames() {
  QStringList names;
  for (const QString& f :
       QDir(QStringLiteral(":/zdb/erp/fixtures")).entryList(QDir::Files, QDir::Name))
    names << QFileInfo(f).completeBaseName();
  return names;
}

void applyFixture(Connection& conn, const QString& name) {
  if (!fixtureNames().contains(name))
    throw Error(
        kTableMissing,
        QStringLiteral("no fixture named %1 (have: %2)").arg(name, fixtureNames().join(", ")));
  conn.executeScript(resourceText(QStringLiteral(":/zdb/erp/fixtures/%1.sql").arg(name)));
}

std::unique_ptr<Connection> openFixture(const QStringList& names, const QString& user) {
  std::unique_ptr<Connection> c = openMemory(user);
  for (const QString& n : names)
    applyFixture(*c, n);
  return c;
}

void setSetting(Connection& conn, const QString& name, const QVariant& value) {
  if (!value.isValid() || value.isNull())
    conn.execute(QStringLiteral("DELETE FROM zelta.PKG_ZELTA_PARAMETRO WHERE NOME = :nome"),
                 {{"nome", name.toUpper()}});
  else if (conn.execute(QStringLiteral("UPDATE zelta.PKG_ZELTA_PARAMETRO SET VALOR = :valor "
                                       "WHERE NOME = :nome"),
                        {{"nome", name.toUpper()}, {"valor", value}}) == 0)
    conn.execute(QStringLiteral("INSERT INTO zelta.PKG_ZELTA_PARAMETRO (NOME, VALOR) "
                                "VALUES (:nome, :valor)"),
                 {{"nome", name.toUpper()}, {"valor", value}});
}

namespace {
QString passwordFile() {
  const QString env = qEnvironmentVariable("ZDB_ZELTA_USER_PASSWORD_FILE");
  if (!env.isEmpty()) return env;
  return QDir::home().filePath(QStringLiteral(".config/zdb/zelta_user.password"));
}
}  // namespace

QString rolePasswordSource() {
  if (!qEnvironmentVariable("ZDB_ZELTA_USER_PASSWORD").isEmpty())
    return QStringLiteral("environment variable ZDB_ZELTA_USER_PASSWORD");
  return QStringLiteral("file %1").arg(passwordFile());
}

QString rolePassword(QString* problem) {
  const QString env = qEnvironmentVariable("ZDB_ZELTA_USER_PASSWORD");
  if (!env.isEmpty()) return env.trimmed();
  const QString path = passwordFile();
  QFileInfo info(path);
  if (!info.exists()) {
    *problem = QStringLiteral("no role password configured (%1)").arg(rolePasswordSource());
    return {};
  }
  // A secret readable by others is refused rather than trusted.
  const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                      QFileDevice::WriteOther;
  if (info.permissions() & others) {
    *problem = QStringLiteral("%1 must be readable by its owner only").arg(path);
    return {};
  }
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    *problem = QStringLiteral("cannot read %1").arg(path);
    return {};
  }
  return QString::fromUtf8(f.readLine()).trimmed();
}

}  // namespace zdb::erp
