#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "rtl/StringList.h"

namespace zdb {
class Connection;
using Handle = void*;
}  // namespace zdb

class TDataSet;

// A named connection to the ERP database. Queries find it by name without regard to case
// ("Data_Base"). It either adopts a host's engine handle (never owned: dropping it leaves the
// host's connection open, and AfterConnect does not run) or logs in by itself with its
// connector and params, which runs AfterConnect.
class TDatabase : public QObject {
  Q_OBJECT

 public:
  // Opens an engine connection for a self-login from the params.
  using Connector = std::function<std::unique_ptr<zdb::Connection>(TDatabase&)>;

  explicit TDatabase(QObject* owner = nullptr);
  ~TDatabase() override;

  QString DatabaseName() const { return m_databaseName; }
  // Raises when another database of this plug-in has the name, or while connected.
  void SetDatabaseName(const QString& name);
  QString DriverName() const { return m_driverName; }
  void SetDriverName(const QString& name) { m_driverName = name; }
  QString SessionName() const { return m_sessionName; }
  void SetSessionName(const QString& name) { m_sessionName = name; }
  bool LoginPrompt() const { return m_loginPrompt; }
  void SetLoginPrompt(bool prompt) { m_loginPrompt = prompt; }
  bool KeepConnection() const { return m_keepConnection; }
  void SetKeepConnection(bool keep) { m_keepConnection = keep; }

  // One "name=value" line each. Changing them while connected is refused.
  const TStringList& Params() const { return m_params; }
  void SetParams(const TStringList& params);
  void SetParamsText(const QString& text);
  void SetParam(const QString& name, const QString& value);

  bool Connected() const { return m_connection != nullptr; }
  void SetConnected(bool connected) { connected ? Open() : Close(); }
  void Open();   // self-login: connector, then AfterConnect
  void Close();  // closes the attached datasets; rolls back this database's own open work

  // Adopting a handle closes what was open and connects on the host's connection; a null
  // handle drops it.
  zdb::Handle Handle() const;
  void SetHandle(zdb::Handle handle);
  bool Adopted() const { return m_connection != nullptr && !m_owned; }
  zdb::Connection* Connection() const { return m_connection; }
  void SetConnector(Connector connector) { m_connector = std::move(connector); }
  // Used by databases without a connector of their own (the default opens the folder named by
  // the param "SERVER NAME" and sets the session user from "USER NAME").
  static void SetDefaultConnector(Connector connector);

  // The datasets opened on this database.
  int DataSetCount() const;
  TDataSet* DataSets(int index) const;
  void CloseDataSets();

  // This database's own transaction work. When the connection already has a transaction (the
  // host's), StartTransaction opens a savepoint instead, so Commit and Rollback only ever end
  // the work started here and never the host's transaction.
  bool InTransaction() const { return !m_levels.empty(); }
  void StartTransaction();
  void Commit();
  void Rollback();
  // Whether the connection has a transaction of anybody's open.
  bool ConnectionInTransaction() const;

  std::function<void(TDatabase&)> BeforeConnect, AfterConnect, BeforeDisconnect, AfterDisconnect;
  // Runs before a self-login when LoginPrompt is set; may fill "USER NAME" and "PASSWORD".
  std::function<void(TDatabase&, TStringList&)> OnLogin;

  // Registry of this plug-in's databases.
  static TDatabase* FindDatabase(const QString& name);
  static std::vector<TDatabase*> Databases();

 private:
  friend class TQuery;
  void AttachDataSet(TDataSet* dataSet);
  void DetachDataSet(TDataSet* dataSet);
  void CheckInactive(const char* what) const;
  void DropConnection();

  QString m_databaseName;
  QString m_driverName;
  QString m_sessionName = QStringLiteral("Default");
  bool m_loginPrompt = true;
  bool m_keepConnection = true;
  TStringList m_params;
  zdb::Connection* m_connection = nullptr;
  std::unique_ptr<zdb::Connection> m_ownedConnection;
  bool m_owned = false;
  Connector m_connector;
  std::vector<QPointer<TDataSet>> m_dataSets;
  struct Level {
    bool savepoint;
    QString name;
  };
  std::vector<Level> m_levels;
  int m_savepointSeq = 0;
};
