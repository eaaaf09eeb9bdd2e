// erp-host: stand-in for the ERP executable. Opens the ERP database, loads plug-ins, hands
// them the connection and calls their entry points, from its menu or from a script.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>
#include <exception>

#include "HostDialogService.h"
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

// The database could not be opened: on the terminal and in a window.
void tellStartupFailure(const QString& reason) {
  std::fprintf(stderr, "erp-host: %s\n", reason.toLocal8Bit().constData());
  MessageBox(QStringLiteral("Não foi possível iniciar o ERP.\n\n%1").arg(reason),
             vcl::dialogCaption(mtError), mtError, {mbOK});
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("erp-host"));
  QCommandLineParser cli;
  cli.setApplicationDescription(QStringLiteral("Stand-in ERP host for the Norvex plug-ins."));
  cli.addHelpOption();
  const QCommandLineOption db(QStringLiteral("db"),
                              QStringLiteral("ERP database folder (created when missing)."),
                              QStringLiteral("DIR"));
  const QCommandLineOption demo(QStringLiteral("demo"),
                                QStringLiteral("Fill demo data into a database created now."));
  const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("Session user."),
                                QStringLiteral("NAME"), QStringLiteral("ZELTA"));
  const QCommandLineOption language(QStringLiteral("language"),
                                    QStringLiteral("LANGUAGE: 1 pt, 2 es, 3 en."),
                                    QStringLiteral("N"), QStringLiteral("1"));
  const QCommandLineOption company(QStringLiteral("company"), QStringLiteral("DEFAULT COMPANY."),
                                   QStringLiteral("N"), QStringLiteral("1"));
  const QCommandLineOption param(QStringLiteral("param"),
                                 QStringLiteral("Another session parameter."),
                                 QStringLiteral("NAME=VALUE"));
  const QCommandLineOption plugin(QStringLiteral("plugin"),
                                  QStringLiteral("Plug-in to load (default: this build's)."),
                                  QStringLiteral("FILE"));
  const QCommandLineOption entry(QStringLiteral("entry"),
                                 QStringLiteral("Another form entry point to offer."),
                                 QStringLiteral("NAME"));
  const QCommandLineOption script(QStringLiteral("script"),
                                  QStringLiteral("Run the steps of FILE instead of the menu."),
                                  QStringLiteral("FILE"));
  const QCommandLineOption out(QStringLiteral("out"),
                               QStringLiteral("Folder for the script's screenshots and files."),
                               QStringLiteral("DIR"), QStringLiteral("."));
  const QCommandLineOption timeout(QStringLiteral("timeout"),
                                   QStringLiteral("Longest wait of a script step, in ms."),
                                   QStringLiteral("MS"), QStringLiteral("10000"));
  cli.addOptions({db, demo, user, language, company, param, plugin, entry, script, out, timeout});
  cli.process(app);

  QString badOption;
  const auto number = [&](const QCommandLineOption& o, int least, int most) {
    bool ok = false;
    const int n = cli.value(o).trimmed().toInt(&ok);
    if ((!ok || n < least || n > most) && badOption.isEmpty())
      badOption = QStringLiteral("--%1 takes a whole number from %2 to %3, not \"%4\"")
                      .arg(o.names().constFirst())
                      .arg(least)
                      .arg(most)
                      .arg(cli.value(o));
    return n;
  };
  ErpSession::Options options;
  options.dir = cli.value(db);
  options.demo = cli.isSet(demo);
  options.user = cli.value(user).toUpper();
  options.language = number(language, 1, 3);
  options.company = number(company, 1, 999999);
  const int timeoutMs = number(timeout, 0, 3600 * 1000);
  if (!badOption.isEmpty()) return fatal(badOption);
  for (const QString& p : cli.values(param)) {
    const qsizetype eq = p.indexOf(u'=');
    if (eq <= 0) return fatal(QStringLiteral("--param takes NAME=VALUE, not %1").arg(p));
    options.extraParams.append({p.left(eq), p.mid(eq + 1)});
  }

  // Before the database: a failure to open it is told in the host's own message box.
  HostDialogService dialogs;
  std::unique_ptr<Host> host;
  QString startupError;
  try {
    host = std::make_unique<Host>(options);
  } catch (const StartupError& e) {
    startupError = e.text();
  } catch (const std::exception& e) {
    startupError = QString::fromUtf8(e.what());
  }

  if (cli.isSet(script)) {
    ScriptRunner runner(host.get(), cli.value(script), cli.value(out), timeoutMs);
    QString error;
    if (!runner.parse(error)) return fatal(error);
    if (!host) {
      // The script sees the message box as a person would, and answers it.
      QTimer::singleShot(0, &app, [&] {
        tellStartupFailure(startupError);
        app.exit(2);
      });
      runner.start();
      app.exec();
      return 2;
    }
    host->extraEntries = cli.values(entry);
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
  if (!host) {
    tellStartupFailure(startupError);
    return 2;
  }
  host->extraEntries = cli.values(entry);

  const QStringList plugins = cli.isSet(plugin) ? cli.values(plugin) : defaultPlugins();
  for (const QString& p : plugins) {
    QString error;
    if (!host->load(p, error))
      std::fprintf(stderr, "erp-host: %s\n", error.toLocal8Bit().constData());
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
