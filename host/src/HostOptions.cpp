#include "HostOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include "rtl/NativeFileName.h"

namespace {

struct OptionRow {
  const char* name;
  const char* valueName;  // nullptr: a switch
  const char* description;
  const char* defaultValue;
};

const OptionRow kOptions[] = {
    {"db", "DIR", "ERP database folder (created when missing).", nullptr},
    {"demo", nullptr, "Fill demo data into a database created now.", nullptr},
    {"user", "NAME", "Session user.", "ZELTA"},
    {"language", "N", "LANGUAGE: 1 pt, 2 es, 3 en.", "1"},
    {"company", "N", "DEFAULT COMPANY.", "1"},
    {"param", "NAME=VALUE", "Another session parameter.", nullptr},
    {"plugin", "FILE", "Plug-in to load (default: this build's).", nullptr},
    {"entry", "NAME", "Another form entry point to offer.", nullptr},
    {"script", "FILE", "Run the steps of FILE instead of the menu.", nullptr},
    {"out", "DIR", "Folder for the script's screenshots and files.", "."},
    {"timeout", "MS", "Longest wait of a script step, in ms.", "10000"},
};

const OptionRow* rowOf(const QString& name) {
  for (const OptionRow& o : kOptions)
    if (name == QLatin1String(o.name)) return &o;
  return nullptr;
}

bool isHelp(const QString& arg) {
  return arg == QLatin1String("--help") || arg == QLatin1String("-h") ||
         arg == QLatin1String("-?") || arg == QLatin1String("--help-all");
}

// A whole number from `least` to `most`; else `error` says so (unless it already says why
// another option was refused). The clerk reads it too, in the host's message box.
int wholeNumber(const QString& label, const QString& text, int least, int most, QString& error) {
  bool ok = false;
  const int n = text.trimmed().toInt(&ok);
  if ((!ok || n < least || n > most) && error.isEmpty())
    error = QStringLiteral("A opção %1 aceita um número inteiro de %2 a %3, não \"%4\".")
                .arg(label)
                .arg(least)
                .arg(most)
                .arg(text);
  return n;
}

constexpr int kLastCompany = 999999;

}  // namespace

HostCommandLine::HostCommandLine(int argc, char** argv) {
  if (argc > 0) m_qt.push_back(argv[0]);
  for (int i = 1; i < argc; ++i) {
    // A folder or file named by bytes that are no UTF-8 is kept as given.
    const QString arg = FileNameFromNative(argv[i]);
    const OptionRow* row =
        arg.startsWith(QLatin1String("--")) ? rowOf(arg.mid(2).section(u'=', 0, 0)) : nullptr;
    if (isHelp(arg) || row) {
      m_host << arg;
      if (row && row->valueName && !arg.contains(u'=') && i + 1 < argc)
        m_host << FileNameFromNative(argv[++i]);
    } else {
      m_qt.push_back(argv[i]);
    }
  }
  m_qtArgc = int(m_qt.size());
  m_qt.push_back(nullptr);
}

bool HostCommandLine::parse(HostOptions& options, QString& error) const {
  QCommandLineParser cli;
  cli.setApplicationDescription(QStringLiteral("Stand-in ERP host for the Norvex plug-ins."));
  cli.addHelpOption();
  for (const OptionRow& o : kOptions) {
    QCommandLineOption option(QString::fromLatin1(o.name), QString::fromLatin1(o.description));
    if (o.valueName) option.setValueName(QString::fromLatin1(o.valueName));
    if (o.defaultValue) option.setDefaultValue(QString::fromLatin1(o.defaultValue));
    cli.addOption(option);
  }
  // What Qt did not take is the host's to refuse.
  cli.process(QStringList{QCoreApplication::applicationFilePath()} + m_host +
              QCoreApplication::arguments().mid(1));
  const auto value = [&](const char* name) { return cli.value(QString::fromLatin1(name)); };
  const auto isSet = [&](const char* name) { return cli.isSet(QString::fromLatin1(name)); };

  ErpSession::Options& s = options.session;
  if (isSet("db") && value("db").trimmed().isEmpty())
    error = QStringLiteral("A opção --db pede o nome de uma pasta, não um texto vazio.");
  s.dir = value("db");
  s.demo = isSet("demo");
  s.user = value("user").toUpper();
  s.language = wholeNumber(QStringLiteral("--language"), value("language"), 1, 3, error);
  s.company = wholeNumber(QStringLiteral("--company"), value("company"), 1, kLastCompany, error);
  options.companyNamed = isSet("company");
  options.timeoutMs =
      wholeNumber(QStringLiteral("--timeout"), value("timeout"), 0, 3600 * 1000, error);
  for (const QString& p : cli.values(QStringLiteral("param"))) {
    const qsizetype eq = p.indexOf(u'=');
    if (eq <= 0) {
      if (error.isEmpty())
        error = QStringLiteral("A opção --param pede NOME=VALOR, não \"%1\".").arg(p);
      continue;
    }
    const QString name = p.left(eq), text = p.mid(eq + 1);
    // The two parameters that have options of their own obey the same rules.
    const QString label = QStringLiteral("--param %1").arg(name);
    if (name.compare(QLatin1String("DEFAULT COMPANY"), Qt::CaseInsensitive) == 0) {
      s.company = wholeNumber(label, text, 1, kLastCompany, error);
      options.companyNamed = true;
    } else if (name.compare(QLatin1String("LANGUAGE"), Qt::CaseInsensitive) == 0) {
      s.language = wholeNumber(label, text, 1, 3, error);
    } else {
      s.extraParams.append({name, text});
    }
  }
  options.plugins = cli.values(QStringLiteral("plugin"));
  options.entries = cli.values(QStringLiteral("entry"));
  options.scripted = isSet("script");
  options.script = value("script");
  options.out = value("out");
  return error.isEmpty();
}
