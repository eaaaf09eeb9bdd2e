#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <stdexcept>
#include <utility>

#include "zdb/Connection.h"

// Why the database could not be opened, in Portuguese, for the user.
class StartupError : public std::runtime_error {
 public:
  explicit StartupError(const QString& text)
      : std::runtime_error(text.toStdString()), m_text(text) {}
  QString text() const { return m_text; }

 private:
  QString m_text;
};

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

  // Raises StartupError when the database cannot be opened or created.
  explicit ErpSession(const Options& options);
  // Empty when `dir` can hold the ERP database, else why not; `create` tells whether a new
  // database is to be made there (a missing or empty folder).
  static QString checkFolder(const QString& dir, bool& create);

  static QString defaultDemoDir();
  zdb::Connection& connection() { return *m_conn; }
  void* handle() { return m_conn->handle(); }
  QString dir() const { return m_dir; }
  // Whether the database holds the company `code` (zelta_fis.empresa).
  bool hasCompany(int code);

  // The connection parameters handed to a plug-in, in order.
  QList<std::pair<QString, QString>> parameters() const;
  QString parameter(const QString& name) const;
  // Writes "*BDE*" + name rows into zelta.zelta_session (ordered by N_VALUE), replacing any
  // left from an earlier hand-over, sets the current company to DEFAULT COMPANY and commits:
  // the plug-in's DBSync, called next, reads (and deletes) the rows.
  void writeSessionRows();

 private:
  Options m_options;
  QString m_dir;
  std::unique_ptr<zdb::Connection> m_conn;
};
