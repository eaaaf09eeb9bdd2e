// erp-host: stand-in for the ERP executable. Opens the ERP database, loads plug-ins, hands
// them the connection and calls their entry points, from its menu or from a script.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTimer>

#include <cstdio>
#include <exception>

#include "HostDialogService.h"
#include "HostOptions.h"
#include "Launcher.h"
#include "ScriptRunner.h"
#include "ShowError.h"
#include "rtl/KeepFreedMemory.h"
#include "vcl/Application.h"
#include "vcl/Dialogs.h"
#include "vcl/Translation.h"
#include "zdb/Erp.h"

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

const QString kCannotStart = QStringLiteral("Não foi possível iniciar o ERP.");

// Why the host cannot start: on the terminal and in a window, with the technical detail (the
// loader's words) behind the box's details button.
struct StartupFailure {
  QString title;
  QString reason;
  QString detail;
  bool isSet() const { return !title.isEmpty(); }
  // `inWindow`: someone can see the box (a display, or a script that answers it).
  void tell(bool inWindow) const {
    std::fprintf(stderr, "erp-host: %s %s\n", title.toLocal8Bit().constData(),
                 reason.toLocal8Bit().constData());
    if (!detail.isEmpty()) std::fprintf(stderr, "erp-host: %s\n", detail.toLocal8Bit().constData());
    if (!inWindow) return;
    vcl::DialogRequest r;
    r.type = mtError;
    r.buttons = {mbOK};
    r.caption = vcl::dialogCaption(mtError);
    r.text = QStringLiteral("%1\n\n%2").arg(title, reason);
    r.detail = detail;
    vcl::builtInDialogs().ask(r);
  }
};

// Loads each plug-in; the first one that does not load is why the host cannot start.
StartupFailure loadPlugins(Host& host, const QStringList& files) {
  for (const QString& p : files) {
    QString error, detail;
    const QString title = QStringLiteral("Não foi possível carregar o plug-in \"%1\".").arg(p);
    try {
      if (!host.load(p, error, &detail)) return {title, error, detail};
    } catch (const std::exception& e) {
      // The session hand-over failed (the database busy, say): the server's words.
      const QString raw = QString::fromUtf8(e.what());
      const QString shown = zdb::erp::inPortuguese(raw);
      return {title, shown, shown == raw ? QString() : raw};
    }
  }
  return {};
}

// A platform nobody looks at (tests, scripts): without a script to answer it, a box there
// would wait for ever.
bool seenByNobody() {
  const QString platform = QGuiApplication::platformName();
  return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

}  // namespace

int main(int argc, char** argv) {
  // The process's heap is the host's to set, for the plug-ins too: a print keeps its buffers
  // from page to page instead of giving them back to the system and faulting them in again.
  rtl::KeepFreedMemory();
  HostCommandLine commandLine(argc, argv);
  QApplication app(commandLine.qtArgc(), commandLine.qtArgv());
  QApplication::setApplicationName(QStringLiteral("erp-host"));
  HostOptions options;
  // A refused option is told like a database the host cannot use: a clerk who starts the host
  // from an icon sees no terminal.
  StartupFailure failure;
  if (QString bad; !commandLine.parse(options, bad)) failure = {kCannotStart, bad, {}};
  const int language = options.session.language;
  // Qt's own dialogs (the file dialog, a box's details button) in the session's language.
  vcl::loadQtTranslations(language >= 1 && language <= 3 ? language : 1);

  // Before the database: a failure to open it is told in the host's own message box.
  HostDialogService dialogs;
  // The host's own handlers (its menu's buttons) tell an error as every other of its errors.
  vcl::application().OnException = [](TObject*, const Exception& e) {
    showError(std::make_exception_ptr(e));
  };
  std::unique_ptr<Host> host;
  if (!failure.isSet()) {
    try {
      host = std::make_unique<Host>(options.session);
    } catch (const StartupError& e) {
      failure = {kCannotStart, e.text(), {}};
    } catch (const std::exception& e) {
      failure = {kCannotStart, QString::fromUtf8(e.what()), {}};
    }
  }
  if (host && options.companyNamed && !host->session().hasCompany(options.session.company))
    failure = {
        kCannotStart,
        QStringLiteral("O banco de dados não tem a empresa %1.").arg(options.session.company),
        {}};
  if (host) host->extraEntries = options.entries;

  if (options.scripted) {
    ScriptRunner runner(failure.isSet() ? nullptr : host.get(), options.script, options.out,
                        options.timeoutMs);
    QString error;
    if (!runner.parse(error)) return fatal(error);
    if (host && !failure.isSet()) failure = loadPlugins(*host, options.plugins);
    if (failure.isSet()) {
      // The script sees the message box as a person would, and answers it.
      QTimer::singleShot(0, &app, [&] {
        failure.tell(true);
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
  if (host && !failure.isSet())
    failure = loadPlugins(*host, options.plugins.isEmpty() ? defaultPlugins() : options.plugins);
  if (failure.isSet()) {
    failure.tell(!seenByNobody());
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
