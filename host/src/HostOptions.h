#pragma once

#include <QString>
#include <QStringList>

#include <vector>

#include "ErpSession.h"

// What the host's command line asks for (the options are in host/README.md).
struct HostOptions {
  ErpSession::Options session;
  // The company was named (--company, or DEFAULT COMPANY with --param): it must be one of the
  // database's. The default 1 is not checked: a database just made from the seed has none.
  bool companyNamed = false;
  QStringList plugins;    // --plugin; empty: the menu loads this build's, a script none
  QStringList entries;    // --entry
  bool scripted = false;  // --script: its steps instead of the menu
  QString script;
  QString out = QStringLiteral(".");
  int timeoutMs = 10000;
};

// The host's command line, read before Qt reads argv: Qt takes -plugin (also spelled
// --plugin) and other options of its own, so the host's are taken out of argv first and only
// the rest is left for the QApplication.
class HostCommandLine {
 public:
  HostCommandLine(int argc, char** argv);
  // What the QApplication is to see; it may take arguments out.
  int& qtArgc() { return m_qtArgc; }
  char** qtArgv() { return m_qt.data(); }
  // Once the QApplication exists: reads the host's options and whatever Qt left (an unknown
  // option is refused there). False with `error` set, in Portuguese, for an option the host
  // refuses; --help and an unknown option end the process, as QCommandLineParser does.
  bool parse(HostOptions& options, QString& error) const;

 private:
  QStringList m_host;
  std::vector<char*> m_qt;
  int m_qtArgc = 0;
};
