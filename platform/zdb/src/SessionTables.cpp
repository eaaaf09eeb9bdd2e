// The server's global temporary tables: each session sees only the rows it wrote, and they go
// with the session. Here a TEMP table of each connection, so two desktops filling the same key
// list never read each other's values, and writing one syncs no file and takes no lock of the
// database (thousands of typed keys cost no more than a handful).
#include "Internal.h"
#include "Translator.h"

namespace zdb {

namespace {

struct SessionTable {
  const char* oracleName;  // schema.table, lower case
  const char* sqlName;     // the connection's own table
  const char* create;      // its table, indexes and triggers (names in the body unqualified)
};

constexpr SessionTable kSessionTables[] = {
    {"zelta.clausula_in", "temp.CLAUSULA_IN",
     "CREATE TEMP TABLE CLAUSULA_IN (\n"
     "  CHAVE INTEGER NOT NULL,\n"
     "  NUMERO REAL,\n"
     "  DATA DATE,\n"
     "  CARACTER VARCHAR2(4000));\n"
     "CREATE INDEX temp.CLAUSULA_IN_CHAVE ON CLAUSULA_IN (CHAVE, CARACTER);\n"
     // Values arrive as text in the session's formats; the server converts them to the type.
     "CREATE TEMP TRIGGER CLAUSULA_IN_CONVERTE AFTER INSERT ON temp.CLAUSULA_IN\n"
     "  WHEN typeof(NEW.NUMERO) = 'text' OR typeof(NEW.DATA) = 'text'\n"
     "BEGIN\n"
     "  UPDATE CLAUSULA_IN SET NUMERO = zdb_nls_number(NUMERO), DATA = zdb_nls_date(DATA)\n"
     "   WHERE rowid = NEW.rowid;\n"
     "END;\n"},
};

}  // namespace

const char* sessionTable(const QString& lowerName) {
  for (const SessionTable& t : kSessionTables)
    if (lowerName == QLatin1String(t.oracleName)) return t.sqlName;
  return nullptr;
}

QString sessionTableSchema(const QString& table) {
  for (const SessionTable& t : kSessionTables) {
    const QString name = QLatin1String(t.oracleName);
    if (name.section(u'.', 1).compare(table, Qt::CaseInsensitive) == 0)
      return name.section(u'.', 0, 0).toUpper();
  }
  return {};
}

void createSessionTables(ConnectionData* cd) {
  // The session's tables go with the connection: their journal need not reach the disk.
  cd->exec("PRAGMA temp.journal_mode = MEMORY");
  for (const SessionTable& t : kSessionTables)
    cd->exec(t.create);
}

}  // namespace zdb
