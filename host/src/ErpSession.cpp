#include "ErpSession.h"

#include <QDir>
#include <QScopeGuard>
#include <QStandardPaths>

#include "zdb/Erp.h"

ErpSession::ErpSession(const Options& options) : m_options(options) {
  const bool useDemo = options.dir.isEmpty();
  m_dir = useDemo ? defaultDemoDir() : QDir(options.dir).absolutePath();
  const bool exists = QDir(m_dir).exists(QStringLiteral("main.db"));
  if (!exists) {
    QDir().mkpath(QFileInfo(m_dir).absolutePath());
    zdb::erp::createDatabase(m_dir);
  }
  m_conn = zdb::Connection::open(m_dir);
  if (!exists && (useDemo || options.demo)) zdb::erp::fillDemo(*m_conn, 1);
  m_conn->setUser(options.user);
}

QString ErpSession::defaultDemoDir() {
  const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return QDir(base).filePath(QStringLiteral("erp-host/demo"));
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

void ErpSession::writeSessionRows() {
  // One transaction: one sync to disk instead of one per row, and never half a session.
  const bool own = !m_conn->inTransaction();
  if (own) m_conn->beginTransaction();
  auto rollback = qScopeGuard([&] {
    if (own) m_conn->rollback();
  });
  m_conn->execute(QStringLiteral("delete from zelta.zelta_session where name like '*BDE*%'"));
  int n = 0;
  for (const auto& [name, value] : parameters())
    m_conn->execute(QStringLiteral("insert into zelta.zelta_session (name, c_value, n_value) "
                                   "values (:name, :value, :n)"),
                    {{QStringLiteral("name"), QStringLiteral("*BDE*") + name},
                     {QStringLiteral("value"), value},
                     {QStringLiteral("n"), ++n}});
  rollback.dismiss();
  if (own) m_conn->commit();
}
