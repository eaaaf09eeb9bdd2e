#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <utility>

#include "zdb/Connection.h"

// The host's side of the ERP database: the connection it opens and the session rows it writes
// for a plug-in before DBSync.
class ErpSession {
 public:
  struct Options {
    QString dir;        // empty: the demo database under the user's data folder
    bool demo = false;  // fill demo data when the database is created
    QString user = QStringLiteral("ZELTA");
    int language = 1;
    int company = 1;
    QList<std::pair<QString, QString>> extraParams;  // --param NAME=VALUE
  };

  // Raises zdb::Error or std::runtime_error when the database cannot be opened or created.
  explicit ErpSession(const Options& options);

  static QString defaultDemoDir();
  zdb::Connection& connection() { return *m_conn; }
  void* handle() { return m_conn->handle(); }
  QString dir() const { return m_dir; }

  // The connection parameters handed to a plug-in, in order.
  QList<std::pair<QString, QString>> parameters() const;
  // Writes "*BDE*" + name rows into zelta.zelta_session (ordered by N_VALUE), replacing any
  // left from an earlier hand-over.
  void writeSessionRows();

 private:
  Options m_options;
  QString m_dir;
  std::unique_ptr<zdb::Connection> m_conn;
};
