#include "testsupport/ErpTestDatabase.h"

#include "rtl/Exceptions.h"
#include "zdb/Erp.h"

namespace testsupport {

ErpTestDatabase::ErpTestDatabase(const QStringList& fixtures, const QString& user,
                                 const QString& databaseName)
    : m_host(fixtures.isEmpty() ? zdb::erp::openMemory(user)
                                : zdb::erp::openFixture(fixtures, user)),
      m_database(databaseName.isEmpty() ? nullptr : std::make_unique<TDatabase>()) {
  if (!m_database) return;
  m_database->setObjectName(QStringLiteral("Database1"));
  m_database->SetDatabaseName(databaseName);
  m_database->SetDriverName(QStringLiteral("ORACLE"));
  m_database->SetLoginPrompt(false);
  m_database->SetHandle(m_host->handle());
}

ErpTestDatabase::~ErpTestDatabase() {
  m_database.reset();
}

TDatabase& ErpTestDatabase::database() {
  if (!m_database) throw EDatabaseError(QStringLiteral("This test database has no TDatabase"));
  return *m_database;
}

TDatabase::Connector memoryConnector(const QStringList& fixtures) {
  return [fixtures](TDatabase& db) {
    QString user = db.Params().Values(QStringLiteral("USER NAME"));
    if (user.isEmpty()) user = QStringLiteral("ZELTA");
    return fixtures.isEmpty() ? zdb::erp::openMemory(user) : zdb::erp::openFixture(fixtures, user);
  };
}

}  // namespace testsupport
