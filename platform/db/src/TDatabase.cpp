/*
 * Manages one database connection, either opened by a connector and owned here, or borrowed
 * through a handle from a host. Open instances are findable by name through a process-wide
 * registry. Closing first closes the attached data sets, then rolls back this object's unfinished
 * transaction levels, and only then lets go of the connection. Nested transactions are kept as a
 * stack whose top is ended by Commit or Rollback.
 */
#include "db/TDatabase.h"

#include <algorithm>

#include "DbError.h"
#include "db/TDataSet.h"
#include "rtl/Exceptions.h"
#include "zdb/Connection.h"

using db::detail::engine;

namespace {

// Holds plain, non-owning pointers: the constructor adds each object and the destructor removes
// it. The function-local static is built on first use, so databases with static lifetime can
// register too.
std::vector<TDatabase*>& registry() {
  static std::vector<TDatabase*> databases;
  return databases;
}

TDatabase::Connector& defaultConnector() {
  static TDatabase::Connector connector = [](TDatabase& db) {
    const QString dir = db.Params().Values(QStringLiteral("SERVER NAME"));
    if (dir.isEmpty())
      throw EDatabaseError(
          QStringLiteral("Cannot connect to database '%1': no SERVER NAME").arg(db.DatabaseName()));
    std::unique_ptr<zdb::Connection> conn = zdb::Connection::open(dir);
    const QString user = db.Params().Values(QStringLiteral("USER NAME"));
    if (!user.isEmpty()) conn->setUser(user);
    return conn;
  };
  return connector;
}

}  // namespace

TDatabase::TDatabase(QObject* owner) : QObject(owner) {
  registry().push_back(this);
}

TDatabase::~TDatabase() {
  auto& r = registry();
  // Unregistered before closing, so lookups made during the close no longer find this object.
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
  // Owner teardown: no events into a half-destroyed owner.
  BeforeDisconnect = AfterDisconnect = nullptr;
  try {
    Close();
  } catch (const Exception&) {
    // a destructor cannot report; the connection goes anyway
  }
}

TDatabase* TDatabase::FindDatabase(const QString& name) {
  // Unnamed databases never match, so any number of them can coexist without a duplicate-name
  // error.
  if (name.isEmpty()) return nullptr;
  for (TDatabase* db : registry())
    if (db->m_databaseName.compare(name, Qt::CaseInsensitive) == 0) return db;
  return nullptr;
}

std::vector<TDatabase*> TDatabase::Databases() {
  return registry();
}

void TDatabase::SetDefaultConnector(Connector connector) {
  defaultConnector() = std::move(connector);
}

void TDatabase::CheckInactive(const char* what) const {
  if (Connected())
    throw EDatabaseError(QStringLiteral("Cannot change %1 of database '%2' while it is connected")
                             .arg(QLatin1String(what), m_databaseName));
}

void TDatabase::SetDatabaseName(const QString& name) {
  if (name == m_databaseName) return;
  CheckInactive("the name");
  TDatabase* other = FindDatabase(name);
  // Finding itself is allowed, which lets a name change only in letter case.
  if (other && other != this)
    throw EDatabaseError(QStringLiteral("Duplicate database name '%1'").arg(name));
  m_databaseName = name;
}

void TDatabase::SetParams(const TStringList& params) {
  CheckInactive("the params");
  m_params = params;
}

void TDatabase::SetParamsText(const QString& text) {
  CheckInactive("the params");
  m_params.SetText(text);
}

void TDatabase::SetParam(const QString& name, const QString& value) {
  CheckInactive("the params");
  m_params.SetValue(name, value);
}

zdb::Handle TDatabase::Handle() const {
  return m_connection ? m_connection->handle() : nullptr;
}

// Adopts a connection that stays the host's property. Passing the current handle changes nothing,
// and null just closes. The connect events and the login prompt are not run on this path.
void TDatabase::SetHandle(zdb::Handle handle) {
  if (handle && handle == Handle()) return;
  Close();
  if (!handle) return;
  zdb::Connection* conn = zdb::Connection::fromHandle(handle);
  if (!conn) throw EDatabaseError(QStringLiteral("Invalid database handle"));
  m_connection = conn;
  m_owned = false;
}

void TDatabase::Open() {
  if (Connected()) return;
  if (BeforeConnect) BeforeConnect(*this);
  // OnLogin edits a copy, so if it throws, the stored params stay as they were. The result is
  // saved before the connector runs because the default connector reads Params().
  TStringList login = m_params;
  if (m_loginPrompt && OnLogin) {
    OnLogin(*this, login);
    m_params = login;
  }
  const Connector& connector = m_connector ? m_connector : defaultConnector();
  std::unique_ptr<zdb::Connection> conn = engine([&] { return connector(*this); });
  if (!conn)
    throw EDatabaseError(QStringLiteral("Cannot connect to database '%1'").arg(m_databaseName));
  m_ownedConnection = std::move(conn);
  m_connection = m_ownedConnection.get();
  m_owned = true;
  // A failing statement leaves the connection open, as the server's session stays up.
  if (AfterConnect) AfterConnect(*this);
}

void TDatabase::Close() {
  if (!Connected()) return;
  if (BeforeDisconnect) BeforeDisconnect(*this);
  CloseDataSets();
  DropConnection();
  if (AfterDisconnect) AfterDisconnect(*this);
}

void TDatabase::DropConnection() {
  // Work of our own that was never committed must not stay in the host's transaction.
  while (!m_levels.empty()) {
    // Rollback pops its level before touching the connection, so each pass shortens the stack. If
    // one fails, the rest are discarded and the loop ends.
    try {
      Rollback();
    } catch (const Exception&) {
      m_levels.clear();
    }
  }
  m_connection = nullptr;
  // For a borrowed connection this pointer is empty, so the reset does nothing and the host's
  // connection stays open.
  m_ownedConnection.reset();
  m_owned = false;
}

void TDatabase::AttachDataSet(TDataSet* dataSet) {
  for (auto& p : m_dataSets)
    if (p == dataSet) return;
  m_dataSets.emplace_back(dataSet);
}

void TDatabase::DetachDataSet(TDataSet* dataSet) {
  m_dataSets.erase(
      std::remove_if(m_dataSets.begin(), m_dataSets.end(),
                     [&](const QPointer<TDataSet>& p) { return !p || p.data() == dataSet; }),
      m_dataSets.end());
}

int TDatabase::DataSetCount() const {
  return int(std::count_if(m_dataSets.begin(), m_dataSets.end(),
                           [](const QPointer<TDataSet>& p) { return !p.isNull(); }));
}

// Destroyed data sets are skipped without being counted, matching DataSetCount: with entries null,
// A, B, index 0 gives A, 1 gives B, and 2 throws.
TDataSet* TDatabase::DataSets(int index) const {
  int i = 0;
  for (const auto& p : m_dataSets)
    if (p && i++ == index) return p.data();
  throw EDatabaseError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

void TDatabase::CloseDataSets() {
  // Loops over a copy, so a data set that detaches while closing cannot invalidate the iteration.
  // The null check skips any destroyed by an earlier close.
  for (auto p : std::vector<QPointer<TDataSet>>(m_dataSets))
    if (p) p->Close();
  m_dataSets.clear();
}

bool TDatabase::ConnectionInTransaction() const {
  return m_connection && m_connection->inTransaction();
}

// Opens the connection if needed. With no transaction running, a first call begins one and a
// second adds savepoint nv_db_1; the next Commit releases that savepoint and the one after
// commits. Inside a host's transaction even the first level is a savepoint, so ending it leaves
// the host's work open.
void TDatabase::StartTransaction() {
  if (!Connected()) Open();
  zdb::Connection* conn = m_connection;
  engine([&] {
    if (conn->inTransaction()) {
      const QString name = QStringLiteral("nv_db_%1").arg(++m_savepointSeq);
      conn->savepoint(name);
      // Pushed only after the savepoint call succeeds, so a failure leaves no level to end.
      m_levels.push_back(Level{true, name});
    } else {
      conn->beginTransaction();
      m_levels.push_back(Level{false, QString()});
    }
  });
}

void TDatabase::Commit() {
  if (m_levels.empty()) return;  // nothing of ours is open: the host's work is not ours to end
  const Level level = m_levels.back();
  m_levels.pop_back();
  zdb::Connection* conn = m_connection;
  engine([&] { level.savepoint ? conn->releaseSavepoint(level.name) : conn->commit(); });
}

void TDatabase::Rollback() {
  if (m_levels.empty()) return;
  const Level level = m_levels.back();
  m_levels.pop_back();
  zdb::Connection* conn = m_connection;
  engine([&] {
    if (level.savepoint) {
      conn->rollbackToSavepoint(level.name);
      // Rolling back to a savepoint leaves it defined, so it is released as well.
      conn->releaseSavepoint(level.name);
    } else {
      conn->rollback();
    }
  });
}
