#include "ScriptParser.h"

#include <QFile>
#include <QKeySequence>
#include <QRegularExpression>
#include <QTextStream>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "rtl/NativeFileName.h"
#include "vcl/Dialogs.h"

namespace {

// What a step's arguments must be, checked when the script is read: a script that would fail
// halfway on a word it was given is refused before its first step.
QString checkCall(const QStringList& a) {
  if (a.size() < 3 || a[2] == QLatin1String("modal") || a[2] == QLatin1String("modeless"))
    return {};
  return QStringLiteral("call takes modal or modeless, not %1").arg(a[2]);
}

QString checkAnswer(const QStringList& a) {
  if (vcl::resultFromName(a[1]) != mrNone) return {};
  return QStringLiteral("unknown button %1").arg(a[1]);
}

QString checkAnswerPrint(const QStringList& a) {
  // A first page without a last one is no range.
  if (a.size() == 4) return QStringLiteral("answer-print takes FILE [FORMAT [FROM TO]]");
  return {};
}

QString checkKeys(const QStringList& a) {
  for (const QString& k : a.mid(2)) {
    const QKeySequence seq = QKeySequence::fromString(k, QKeySequence::PortableText);
    if (seq.isEmpty() || seq[0].key() == Qt::Key_unknown)
      return QStringLiteral("unknown key %1").arg(k);
  }
  return {};
}

QString checkScreenshot(const QStringList& a) {
  static const QRegularExpression scale(QStringLiteral("^[1-4]$"));
  if (a.size() < 4 || scale.match(a[3]).hasMatch()) return {};
  return QStringLiteral("screenshot takes a scale from 1 to 4, not %1").arg(a[3]);
}

QString checkSelect(const QStringList& a) {
  static const QRegularExpression row(QStringLiteral("^[0-9]{1,9}$"));
  for (const QString& r : a.mid(2))
    if (!row.match(r).hasMatch()) return QStringLiteral("%1 has no row %2").arg(a[1], r);
  return {};
}

constexpr ScriptStepSyntax kSteps[] = {
    {"load", 1, 1, 0, false},
    {"call", 1, 2, 0, false, checkCall},
    {"unload", 0, 0, 0, false},
    {"wait-window", 1, 2, 2, false},
    {"wait-closed", 1, 2, 2, false},
    {"set", 2, 2, 0, false},
    {"click", 1, 1, 0, false},
    {"focus", 1, 1, 0, false},
    {"keys", 2, 99, 0, false, checkKeys},
    {"type", 2, 2, 0, false},
    {"answer", 1, 1, 0, true, checkAnswer},
    {"answer-input", 1, 1, 0, true},
    {"answer-file", 1, 1, 0, true},
    {"answer-print", 1, 4, 0, true, checkAnswerPrint},
    {"answer-printer", 0, 1, 0, true},
    {"expect-dialog", 1, 1, 0, true},
    {"expect-text", 2, 2, 0, true},
    {"expect-window", 1, 1, 0, true},
    {"screenshot", 2, 3, 0, true, checkScreenshot},
    {"close", 1, 1, 0, false},
    {"sleep", 1, 1, 1, true},
    {"echo", 0, 99, 0, true},
    {"select", 2, 99, 0, false, checkSelect},
    {"dblclick", 1, 1, 0, false},
    {"fretes", 0, 0, 0, false},
    {"menu", 0, 0, 0, false},
    {"expect-focus", 1, 1, 0, false},
    {"click-title", 2, 2, 0, false},
    {"select-text", 2, 3, 0, false},
    {"wait-file", 1, 2, 2, false},
};

// The words of a step line as QProcess::splitCommand reads them (a word with blanks in
// double quotes, three double quotes for one), except that "" stays a word: an empty text.
QStringList splitStep(const QString& text) {
  QStringList words;
  QString word;
  bool inWord = false, inQuote = false;
  int quotes = 0;
  auto endQuotes = [&] {
    if (quotes == 1) inQuote = !inQuote;
    if (quotes == 2) inWord = true;
    quotes = 0;
  };
  for (QChar c : text) {
    if (c == u'"') {
      if (++quotes == 3) {
        quotes = 0;
        word += c;
        inWord = true;
      }
      continue;
    }
    endQuotes();
    if (!inQuote && c.isSpace()) {
      if (inWord) words += word;
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  endQuotes();
  if (inWord) words += word;
  return words;
}

// ${NAME} takes the value of the environment variable NAME, once: a value is never expanded
// again.
QString expandVariables(const QString& arg) {
  static const QRegularExpression var(QStringLiteral("\\$\\{([A-Za-z_][A-Za-z0-9_]*)\\}"));
  QString out;
  qsizetype from = 0;
  for (auto it = var.globalMatch(arg); it.hasNext();) {
    const auto m = it.next();
    out += arg.mid(from, m.capturedStart() - from);
    out += qEnvironmentVariable(m.captured(1).toLatin1().constData());
    from = m.capturedEnd();
  }
  return out + arg.mid(from);
}

constexpr int kLongestWaitMs = 3600 * 1000;

// The error of a step whose milliseconds (args[position], if given) are not a number.
QString badNumber(const QStringList& args, int position) {
  int ms = 0;
  if (position <= 0 || position >= args.size() || ScriptParser::readMs(args[position], ms))
    return {};
  return QStringLiteral("%1 takes milliseconds from 0 to %2, not \"%3\"")
      .arg(args[0])
      .arg(kLongestWaitMs)
      .arg(args[position]);
}

}  // namespace

const ScriptStepSyntax* ScriptParser::syntaxOf(const QString& name) {
  for (const auto& s : kSteps)
    if (name == QLatin1String(s.name)) return &s;
  return nullptr;
}

bool ScriptParser::readMs(const QString& text, int& ms) {
  static const QRegularExpression digits(QStringLiteral("^[0-9]{1,7}$"));
  if (!digits.match(text).hasMatch()) return false;
  ms = text.toInt();
  return ms <= kLongestWaitMs;
}

bool ScriptParser::parse(const QString& path, QList<ScriptStep>& steps, QString& error) {
  // Opened by the name's own bytes: Qt would read a name that is no UTF-8 as another file.
  const int fd = ::open(NativeFileName(path).constData(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  const bool folder = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
  QFile file;
  if (fd < 0 || folder ||
      !file.open(fd, QIODevice::ReadOnly | QIODevice::Text, QFile::AutoCloseHandle)) {
    const int why = fd < 0 ? errno : folder ? EISDIR : EIO;
    if (fd >= 0) ::close(fd);
    error = QStringLiteral("cannot read %1: %2")
                .arg(FileNameForDisplay(path), QString::fromLocal8Bit(std::strerror(why)));
    return false;
  }
  const QString shown = FileNameForDisplay(path);
  QTextStream in(&file);
  int line = 0;
  while (!in.atEnd()) {
    ++line;
    const QString text = in.readLine().trimmed();
    if (text.isEmpty() || text.startsWith(u'#')) continue;
    QStringList args = splitStep(text);
    for (QString& arg : args)
      arg = expandVariables(arg);
    const ScriptStepSyntax* syntax = args.isEmpty() ? nullptr : syntaxOf(args[0]);
    if (!syntax) {
      error = QStringLiteral("%1:%2: unknown step \"%3\"").arg(shown).arg(line).arg(text);
      return false;
    }
    const int n = int(args.size()) - 1;
    if (n < syntax->minArgs || n > syntax->maxArgs) {
      error = QStringLiteral("%1:%2: wrong number of arguments for %3")
                  .arg(shown)
                  .arg(line)
                  .arg(args[0]);
      return false;
    }
    QString bad = badNumber(args, syntax->msArg);
    if (bad.isEmpty() && syntax->check) bad = syntax->check(args);
    if (!bad.isEmpty()) {
      error = QStringLiteral("%1:%2: %3").arg(shown).arg(line).arg(bad);
      return false;
    }
    steps.append({line, args, syntax});
  }
  return true;
}
