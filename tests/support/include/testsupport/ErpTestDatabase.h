#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

#include "db/TDatabase.h"
#include "zdb/Connection.h"

namespace testsupport {

// A fresh in-memory ERP database from the engine's seed (plus named fixtures), playing the
// host's connection, and a "Data_Base" that adopts its handle as the plug-in's data module
// does in DBSync. The host connection outlives the adoption. With an empty database name only
// the host's connection is made (for tests whose data module adopts it through DBSync).
class ErpTestDatabase {
 public:
  explicit ErpTestDatabase(const QStringList& fixtures = {}, const QString& user = "ZELTA",
                           const QString& databaseName = "Data_Base");
  ~ErpTestDatabase();

  zdb::Connection& host() { return *m_host; }
  TDatabase& database();
  // Plain SQL on the host's connection (fixtures of a test), untranslated.
  void script(const QString& sqliteText) { m_host->executeScript(sqliteText); }
  // Oracle SQL on the host's connection; returns rows affected.
  qint64 exec(const QString& sql, const QVariantMap& params = {}) {
    return m_host->execute(sql, params);
  }
  QVariant scalar(const QString& sql, const QVariantMap& params = {}) {
    return m_host->scalar(sql, params);
  }

 private:
  std::unique_ptr<zdb::Connection> m_host;
  std::unique_ptr<TDatabase> m_database;
};

// Connector for a self-login that opens a fresh in-memory ERP database (user from the param
// "USER NAME", default ZELTA).
TDatabase::Connector memoryConnector(const QStringList& fixtures = {});

}  // namespace testsupport
