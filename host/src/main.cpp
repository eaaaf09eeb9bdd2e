// erp-host: stand-in for the ERP executable. Opens the ERP database, loads plug-ins, hands
// them the connection and calls their entry points, from its menu or from a script.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>
#include <exception>

#include "HostDialogService.h"
#include "HostOptions.h"
#include "Launcher.h"
#include "ScriptRunner.h"
#include "vcl/Application.h"
#include "vcl/Dialogs.h"

namespace {

// The plug-ins of this build, beside the host in the build tree.
QStringList defaultPlugins() {
  const QDir root(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
  QStringList out;
  for (const char* rel : {"libraries/norvex/libnorvex.so", "libraries/norvex_2/libnorvex_2.so"})
    if (QFileInfo::exists(root.filePath(QString::fromLatin1(rel))))
      out << QDir::cleanPath(root.filePath(QString::fromLatin1(rel)));
  return out;
}

int fatal(const QString& message) {
  std::fprintf(stderr, "erp-host: %s\n", message.toLocal8Bit().constData());
  return 2;
}

// Why the host cannot start: on the terminal and in a window.
struct StartupFailure {
  QString title;
  QString reason;
  bool isSet() const { return !title.isEmpty(); }
  void tell() const {
    std::fprintf(stderr, "erp-host: %s\n", reason.toLocal8Bit().constData());
    MessageBox(QStringLiteral("%1\n\n%2").arg(title, reason), vcl::dialogCaption(mtError), mtError,
               {mbOK});
  }
};

// Loads each plug-in; the first one that does not load is why the host cannot start.
StartupFailure loadPlugins(Host& host, const QStringList& files) {
  for (const QString& p : files) {
    QString error;
    if (!host.load(p, error))
      return {QStringLiteral("Não foi possível carregar o plug-in \"%1\".").arg(p), error};
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  HostCommandLine commandLine(argc, argv);
  QApplication app(commandLine.qtArgc(), commandLine.qtArgv());
  QApplication::setApplicationName(QStringLiteral("erp-host"));
  HostOptions options;
  if (QString bad; !commandLine.parse(options, bad)) return fatal(bad);

  // Before the database: a failure to open it is told in the host's own message box.
  HostDialogService dialogs;
  std::unique_ptr<Host> host;
  StartupFailure failure;
  try {
    host = std::make_unique<Host>(options.session);
  } catch (const StartupError& e) {
    failure = {QStringLiteral("Não foi possível iniciar o ERP."), e.text()};
  } catch (const std::exception& e) {
    failure = {QStringLiteral("Não foi possível iniciar o ERP."), QString::fromUtf8(e.what())};
  }
  if (host && options.companyNamed && !host->session().hasCompany(options.session.company))
    return fatal(QStringLiteral("the database holds no company %1").arg(options.session.company));
  if (host) host->extraEntries = options.entries;

  if (options.scripted) {
    ScriptRunner runner(host.get(), options.script, options.out, options.timeoutMs);
    QString error;
    if (!runner.parse(error)) return fatal(error);
    if (host) failure = loadPlugins(*host, options.plugins);
    if (failure.isSet()) {
      // The script sees the message box as a person would, and answers it.
      QTimer::singleShot(0, &app, [&] {
        failure.tell();
        app.exit(2);
      });
      runner.start();
      app.exec();
      return 2;
    }
    // The script, not the last window, decides when the host is done: closing a window
    // must not end the run before the remaining steps and LibExit.
    app.setQuitOnLastWindowClosed(false);
    runner.start();
    int rc = app.exec();
    if (rc == 0 && !runner.finished()) {
      std::fprintf(stderr, "erp-host: the script stopped before its last step\n");
      rc = 1;
    }
    host.reset();
    return rc;
  }
  if (host)
    failure = loadPlugins(*host, options.plugins.isEmpty() ? defaultPlugins() : options.plugins);
  if (failure.isSet()) {
    failure.tell();
    return 2;
  }
  int rc = 0;
  {
    TF_Menu menu(nullptr, *host);
    menu.AfterConstruction();
    menu.Show();
    QObject::connect(&app, &QApplication::lastWindowClosed, &app, &QApplication::quit);
    rc = app.exec();
  }
  host.reset();
  return rc;
}
