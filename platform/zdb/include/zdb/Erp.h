#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "zdb/Connection.h"
#include "zdb/Export.h"

// The stand-in ERP database: seed, server objects, demo data, test fixtures.
namespace zdb::erp {

// Creates the folder and its schema files from the seed SQL; fails if a database is there.
ZDB_EXPORT void createDatabase(const QString& dir);
// Fresh in-memory ERP database with the seed applied (what tests start from).
ZDB_EXPORT std::unique_ptr<Connection> openMemory(const QString& user = "ZELTA");

// Small fixed fixtures for tests, applied by name in the given order: "companies" (companies,
// rights, employees, agents), "teams" (sales teams, members, users; needs companies),
// "commission" (price tables, products, March 2026 orders and invoices; needs teams),
// "received" (receipts of those orders), "freight" (freight bills). fixtureNames() lists them.
ZDB_EXPORT QStringList fixtureNames();
ZDB_EXPORT void applyFixture(Connection& conn, const QString& name);
ZDB_EXPORT std::unique_ptr<Connection> openFixture(const QStringList& names,
                                                   const QString& user = "ZELTA");

// Demo data at a scale: 1 is small, 100 is about one million invoice items.
ZDB_EXPORT void fillDemo(Connection& conn, int scale = 1);

// Settings table behind PKG_ZELTA.get_NO_INSERT / get_NO_UPDATE / get_NO_DELETE and others:
// name → value (null removes).
ZDB_EXPORT void setSetting(Connection& conn, const QString& name, const QVariant& value);

// Where the ZELTA_USER role password comes from: the environment variable
// ZDB_ZELTA_USER_PASSWORD, else the file named by ZDB_ZELTA_USER_PASSWORD_FILE (or
// ~/.config/zdb/zelta_user.password), which must be readable by its owner only.
ZDB_EXPORT QString rolePasswordSource();

// A server error "ORA-nnnnn: text (detail)" worded in Brazilian Portuguese, as the server set to
// that language gives it: the code stays, a detail that names objects stays, the engine's own
// words in a detail are left out (the raw message keeps them). A message that is no server
// error, or of a code or text not known, comes back as it is.
ZDB_EXPORT QString inPortuguese(const QString& message);

}  // namespace zdb::erp
