#include "ScriptRunner.h"

#include "Launcher.h"
#include "ShowError.h"
#include "rtl/NativeFileName.h"
#include "rtl/OutputFile.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTableView>

#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

// Qt's own way into the window's shortcuts, as a key from the keyboard meets them first (QtGui
// exports it for its test library).
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k,
                                               Qt::KeyboardModifiers mods, const QString& text,
                                               bool autorep, ushort count);

namespace {

QString textOf(QObject* o) {
  if (auto* e = qobject_cast<QLineEdit*>(o)) return e->text();
  if (auto* m = qobject_cast<QPlainTextEdit*>(o)) return m->toPlainText();
  if (auto* c = qobject_cast<QComboBox*>(o)) return c->currentText();
  if (auto* l = qobject_cast<QLabel*>(o)) return l->text();
  if (auto* b = qobject_cast<QAbstractButton*>(o)) return b->text();
  if (auto* w = qobject_cast<QWidget*>(o); w && w->isWindow()) return w->windowTitle();
  return QString();
}

// The column whose title reads `title`, -1 when none does: a step that names a column by its
// title stays right when columns come or go.
int titledColumn(const QAbstractItemModel& model, const QString& title) {
  for (int c = 0; c < model.columnCount(); ++c)
    if (model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == title) return c;
  return -1;
}

void sendKey(QWidget* target, const QKeyCombination& k, const QString& text) {
  // Alt and a letter is a control's accelerator: the window's shortcuts take it before the
  // focused control, and two controls on one key take it from neither.
  if ((k.keyboardModifiers() & Qt::AltModifier) &&
      qt_sendShortcutOverrideEvent(target, 0, k.key(), k.keyboardModifiers(), text, false, 1))
    return;
  QKeyEvent press(QEvent::KeyPress, k.key(), k.keyboardModifiers(), text);
  QApplication::sendEvent(target, &press);
  if (QWidget* now = QApplication::focusWidget()) {
    QKeyEvent release(QEvent::KeyRelease, k.key(), k.keyboardModifiers(), text);
    QApplication::sendEvent(now, &release);
  }
}

// Replaces the memo's text as a paste of `text` does, through the memo's own paste (which may
// cut it to its length); the clipboard is given back as it was.
void pasteInto(QPlainTextEdit* memo, const QString& text) {
  memo->selectAll();
  // A paste of nothing leaves the selection; emptying the memo is deleting it.
  if (text.isEmpty()) return memo->textCursor().removeSelectedText();
  QClipboard* clipboard = QGuiApplication::clipboard();
  auto kept = std::make_unique<QMimeData>();
  if (const QMimeData* before = clipboard->mimeData())
    for (const QString& format : before->formats())
      kept->setData(format, before->data(format));
  clipboard->setText(text);
  memo->paste();
  if (kept->formats().isEmpty())
    clipboard->clear();
  else
    clipboard->setMimeData(kept.release());
}

QString keyText(const QKeyCombination& k) {
  if (k.keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier)) return QString();
  switch (k.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return QStringLiteral("\r");
    case Qt::Key_Escape:
      return QString(QChar(27));
    case Qt::Key_Tab:
      return QStringLiteral("\t");
    case Qt::Key_Backspace:
      return QString(QChar(8));
    default:
      break;
  }
  const int key = k.key();
  if (key >= 0x20 && key < 0x7f) {
    const QChar c(key);
    return k.keyboardModifiers() & Qt::ShiftModifier ? QString(c) : QString(c.toLower());
  }
  return QString();
}

}  // namespace

ScriptRunner::Handler ScriptRunner::handlerOf(const QString& name) {
  static constexpr std::pair<const char*, Handler> kHandlers[] = {
      {"load", &ScriptRunner::stepLoad},
      {"call", &ScriptRunner::stepCall},
      {"unload", &ScriptRunner::stepUnload},
      {"wait-window", &ScriptRunner::stepWaitWindow},
      {"wait-closed", &ScriptRunner::stepWaitClosed},
      {"wait-file", &ScriptRunner::stepWaitFile},
      {"set", &ScriptRunner::stepSet},
      {"click", &ScriptRunner::stepClick},
      {"focus", &ScriptRunner::stepFocus},
      {"keys", &ScriptRunner::stepKeys},
      {"type", &ScriptRunner::stepType},
      {"answer", &ScriptRunner::stepAnswer},
      {"answer-input", &ScriptRunner::stepAnswerInput},
      {"answer-file", &ScriptRunner::stepAnswerFile},
      {"answer-print", &ScriptRunner::stepAnswerPrint},
      {"answer-printer", &ScriptRunner::stepAnswerPrinter},
      {"expect-dialog", &ScriptRunner::stepExpectDialog},
      {"expect-text", &ScriptRunner::stepExpectText},
      {"expect-window", &ScriptRunner::stepExpectWindow},
      {"screenshot", &ScriptRunner::stepScreenshot},
      {"close", &ScriptRunner::stepClose},
      {"sleep", &ScriptRunner::stepSleep},
      {"echo", &ScriptRunner::stepEcho},
      {"select", &ScriptRunner::stepSelect},
      {"dblclick", &ScriptRunner::stepDblclick},
      {"fretes", &ScriptRunner::stepFretes},
      {"menu", &ScriptRunner::stepMenu},
      {"expect-focus", &ScriptRunner::stepExpectFocus},
      {"click-title", &ScriptRunner::stepClickTitle},
      {"select-text", &ScriptRunner::stepSelectText},
  };
  for (const auto& [stepName, handler] : kHandlers)
    if (name == QLatin1String(stepName)) return handler;
  return nullptr;
}

ScriptRunner::ScriptRunner(Host* host, const QString& scriptPath, const QString& outputDir,
                           int timeoutMs)
    : m_host(host), m_scriptPath(scriptPath), m_outputDir(outputDir), m_timeoutMs(timeoutMs) {
  m_timer.setSingleShot(true);
  connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
}

ScriptRunner::~ScriptRunner() = default;

bool ScriptRunner::parse(QString& error) {
  QList<ScriptStep> steps;
  if (!ScriptParser::parse(m_scriptPath, steps, error)) return false;
  for (const ScriptStep& step : steps) {
    const Handler run = handlerOf(step.args[0]);
    if (!run) {
      error = QStringLiteral("%1:%2: the step %3 is not run by this host")
                  .arg(m_scriptPath)
                  .arg(step.line)
                  .arg(step.args[0]);
      return false;
    }
    m_steps.append({step, run});
  }
  return true;
}

void ScriptRunner::start() {
  m_timer.start(0);
}

Host& ScriptRunner::host() {
  if (!m_host) fail(QStringLiteral("the ERP database is not open"));
  return *m_host;
}

void ScriptRunner::say(const QString& line) {
  std::fprintf(stdout, "%s\n", line.toLocal8Bit().constData());
  std::fflush(stdout);
}

void ScriptRunner::fail(const QString& message) {
  std::fprintf(stderr, "erp-host: %s:%d: %s\n",
               FileNameForDisplay(QFileInfo(m_scriptPath).fileName()).toLocal8Bit().constData(),
               m_current, message.toLocal8Bit().constData());
  std::fflush(stderr);
  std::fflush(stdout);
  // Windows of a plug-in may still run their loops; nothing more may run after a failure.
  ::_exit(1);
}

void ScriptRunner::waitFor(std::function<bool()> condition, int timeoutMs, const QString& what,
                           bool sleep) {
  m_waitIsSleep = sleep;
  m_wait = std::move(condition);
  m_waitWhat = what;
  m_waitLimit = timeoutMs;
  m_waitClock.start();
  m_waitWhyNot = nullptr;
  m_waitThen = nullptr;
}

void ScriptRunner::waitThen(std::function<bool()> condition, int timeoutMs,
                            std::function<QString()> whyNot, std::function<void()> act) {
  waitFor(std::move(condition), timeoutMs, QString());
  m_waitStep = m_running.isEmpty() ? QStringLiteral("the end of the script") : m_running.last();
  m_waitWhyNot = std::move(whyNot);
  m_waitThen = std::move(act);
}

bool ScriptRunner::handleDialog() {
  QWidget* dialog = ScriptDialogs::openDialog();
  if (!dialog) return true;
  const QString text = ScriptDialogs::textOf(dialog).simplified();
  if (m_dialogs.note(dialog)) say(QStringLiteral("  dialog \"%1\" shown").arg(text));
  if (m_dialogs.hasAnswer()) {
    QString error, done;
    // Armed first: the answer may open a dialog of its own (the print dialog's question before
    // it replaces a file), whose loop must go on running the steps.
    m_timer.start(10);
    if (!m_dialogs.answerNext(dialog, error, done))
      fail(QStringLiteral("dialog \"%1\": %2").arg(text, error));
    say(QStringLiteral("  dialog \"%1\" answered %2").arg(text, done));
    m_timer.start(10);
    return false;
  }
  const bool waiting = m_wait && !m_waitIsSleep && !m_wait();
  const bool nextMayRun =
      !m_wait && m_next < m_steps.size() && m_steps[m_next].syntax->besideDialog;
  if (waiting || (!m_wait && !nextMayRun))
    fail(QStringLiteral("unexpected dialog \"%1\": %2").arg(dialog->windowTitle(), text));
  return true;
}

void ScriptRunner::tick() {
  if (m_finished) return;
  if (m_pumping) {
    m_timer.start(10);
    return;
  }
  if (!handleDialog()) return;
  if (m_wait) {
    if (!m_wait()) {
      if (m_waitClock.elapsed() > m_waitLimit)
        fail(m_waitWhyNot ? m_waitWhyNot()
                          : QStringLiteral("%1 did not happen within %2 ms")
                                .arg(m_waitWhat)
                                .arg(m_waitLimit));
      m_timer.start(20);
      return;
    }
    m_wait = nullptr;
    if (auto act = std::exchange(m_waitThen, nullptr)) {
      // The rest of the step, run as a step is: it may open a modal loop of its own.
      m_timer.start(10);
      m_running.append(m_waitStep);
      try {
        act();
      } catch (...) {
        showError(std::current_exception());
      }
      returned();
      return;
    }
  }
  if (m_next >= m_steps.size()) {
    finish();
    return;
  }
  const Step step = m_steps[m_next++];
  m_current = step.line;
  // Armed before the step runs: a modal entry point's loop picks up the next tick.
  m_timer.start(10);
  // A step may run a modal loop of its own; what needs it returned (unload, the end) waits.
  m_running.append(QStringLiteral("[%1] %2").arg(step.line).arg(step.args.join(u' ')));
  run(step);
  returned();
}

void ScriptRunner::returned() {
  m_running.removeLast();
  // A wait for this return (unload, the end of the script) goes on at once.
  if (m_wait) m_timer.start(0);
}

QString ScriptRunner::stillRunning() const {
  QStringList what;
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible())
    what << QStringLiteral("the modal window %1 is open").arg(describeWindow(modal));
  if (!m_running.isEmpty())
    what << QStringLiteral("the step %1 has not returned").arg(m_running.last());
  return what.join(QLatin1String(", "));
}

QString ScriptRunner::describeWindow(const QWidget* w) {
  if (w->windowTitle().isEmpty() || w->windowTitle() == w->objectName()) return w->objectName();
  return QStringLiteral("%1 (\"%2\")").arg(w->objectName(), w->windowTitle());
}

void ScriptRunner::finish() {
  // The plug-ins' code may not be left on the stack when they are unloaded: a form's loop that
  // went on after its script would run into freed code, or spin once the host quits.
  if (!stillRunning().isEmpty()) {
    waitThen([this] { return stillRunning().isEmpty(); }, m_timeoutMs,
             [this] { return QStringLiteral("the script ended but %1").arg(stillRunning()); },
             [] {});
    m_timer.start(20);
    return;
  }
  if (const ScriptDialogs::Answer* left = m_dialogs.nextAnswer()) {
    m_current = left->line;
    fail(QStringLiteral("no dialog took the answer %1").arg(left->describe()));
  }
  m_finished = true;
  m_menu.reset();
  if (m_host) m_host->unloadAll();
  say(QStringLiteral("script ok: %1 steps").arg(m_steps.size()));
  QCoreApplication::exit(0);
}

QWidget* ScriptRunner::findWindow(const QString& name) const {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && (w->objectName() == name || w->windowTitle() == name)) return w;
  return nullptr;
}

QObject* ScriptRunner::findControl(const QString& name) const {
  // The window a person acts in first: the modal one on top while one is open (the windows
  // under it take no clicks, whichever of them the platform calls active once a dialog over it
  // has closed), else the active one; so its control wins over one of the same name below.
  QList<QWidget*> windows;
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible())
    windows << modal;
  if (QWidget* active = QApplication::activeWindow(); active && !windows.contains(active))
    windows << active;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && !windows.contains(w)) windows << w;
  for (QWidget* w : windows) {
    if (w->objectName() == name) return w;
    if (QObject* o = w->findChild<QObject*>(name)) return o;
  }
  return nullptr;
}

QWidget* ScriptRunner::findWidget(const QString& name) {
  QObject* o = findControl(name);
  if (!o) fail(QStringLiteral("no control named %1 in the open windows").arg(name));
  auto* w = qobject_cast<QWidget*>(o);
  if (!w) fail(QStringLiteral("%1 is not a control").arg(name));
  return w;
}

QString ScriptRunner::resolveInput(const QString& path) const {
  if (QFileInfo(path).isAbsolute() || KindOfNativeFile(path) != NativeFileKind::Missing)
    return path;
  return QFileInfo(m_scriptPath).dir().filePath(path);
}

QString ScriptRunner::resolveOutput(const QString& path) const {
  if (QFileInfo(path).isAbsolute()) return path;
  return QDir(m_outputDir).filePath(path);
}

void ScriptRunner::run(const Step& step) {
  say(QStringLiteral("[%1] %2").arg(step.line).arg(step.args.join(u' ')));
  int timeout = m_timeoutMs;
  const QStringList a = step.args.mid(1);
  if (a.size() > 1) ScriptParser::readMs(a[1], timeout);  // checked when the script was read
  // Run from a timer: an error of the step is the host's box, which the script may answer.
  try {
    (this->*step.run)(a, timeout);
  } catch (...) {
    showError(std::current_exception());
  }
}

void ScriptRunner::stepLoad(const QStringList& a, int) {
  QString error, detail;
  const QString path = resolveInput(a[0]);
  bool loaded = false;
  try {
    loaded = host().load(path, error, &detail);
  } catch (...) {
    // The file loaded but the hand-over failed (the database busy, say): the host's box.
    return showError(std::current_exception(),
                     QStringLiteral("Não foi possível carregar o plug-in \"%1\".").arg(path));
  }
  if (!loaded) fail(QStringLiteral("cannot load %1: %2 (%3)").arg(path, error, detail));
}

void ScriptRunner::stepCall(const QStringList& a, int) {
  const QString mode = a.value(1, QStringLiteral("modal"));  // one of the two, when read
  PluginModule* m = host().moduleWithForm(a[0]);
  if (!m)
    fail(QStringLiteral("no loaded plug-in offers the form entry point %1 (the known ones, "
                        "or one named with --entry)")
             .arg(a[0]));
  m->callForm(a[0], mode == QLatin1String("modal"), host().extraEntries);
  say(QStringLiteral("  %1 returned").arg(a[0]));
}

void ScriptRunner::stepMenu(const QStringList&, int) {
  // The launcher a person uses, for the plug-ins loaded now.
  m_menu.reset();
  m_menu = std::make_unique<TF_Menu>(nullptr, host());
  m_menu->AfterConstruction();
  m_menu->Show();
}

void ScriptRunner::stepExpectFocus(const QStringList& a, int) {
  QWidget* focused = QApplication::focusWidget();
  if (!focused || focused->objectName() != a[0])
    fail(QStringLiteral("the focus is on %1, not on %2")
             .arg(focused ? focused->objectName() : QStringLiteral("nothing"), a[0]));
}

void ScriptRunner::stepFretes(const QStringList&, int) {
  host().openFretes();
}

void ScriptRunner::stepUnload(const QStringList&, int timeout) {
  // LibExit and dlclose free the code that an open modal form's loop, or a step's handler not
  // yet returned, still runs in: the unload waits for them (a handler returns a moment after
  // its form closed, later on a busy machine), then says which one keeps it.
  waitThen([this] { return stillRunning().isEmpty(); }, timeout,
           [this] { return QStringLiteral("cannot unload: %1").arg(stillRunning()); },
           [this] {
             m_menu.reset();
             host().unloadAll();
           });
}

void ScriptRunner::stepWaitWindow(const QStringList& a, int timeout) {
  const QString name = a[0];
  waitFor([this, name] { return findWindow(name) != nullptr; }, timeout,
          QStringLiteral("window %1 opening").arg(name));
}

void ScriptRunner::stepWaitClosed(const QStringList& a, int timeout) {
  const QString name = a[0];
  waitFor([this, name] { return findWindow(name) == nullptr; }, timeout,
          QStringLiteral("window %1 closing").arg(name));
}

void ScriptRunner::stepWaitFile(const QStringList& a, int timeout) {
  // Another program's sign (a second desktop's script at a given point): a file it makes.
  const QString path = resolveOutput(a[0]);
  waitFor([path] { return KindOfNativeFile(path) != NativeFileKind::Missing; }, timeout,
          QStringLiteral("file %1 appearing").arg(FileNameForDisplay(path)));
}

void ScriptRunner::stepExpectWindow(const QStringList& a, int) {
  if (!findWindow(a[0])) fail(QStringLiteral("window %1 is not open").arg(a[0]));
}

void ScriptRunner::stepSet(const QStringList& a, int) {
  QWidget* w = findWidget(a[0]);
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    // As a paste does: through the edit's own path, so a data-aware edit writes its field.
    if (e->isReadOnly() || !e->isEnabled())
      fail(QStringLiteral("%1 is read-only or disabled").arg(a[0]));
    e->selectAll();
    e->insert(a[1]);
    // Text past the edit's length, or one its validator refuses (more digits than a number box
    // holds), is not what was given: the step says so rather than go on with another value.
    if (a[1].size() > e->maxLength() || (e->validator() && e->text() != a[1]))
      fail(QStringLiteral("%1 refused the text %2: it holds \"%3\"").arg(a[0], a[1], e->text()));
    QMetaObject::invokeMethod(e, "editingFinished");
  } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
    if (m->isReadOnly() || !m->isEnabled())
      fail(QStringLiteral("%1 is read-only or disabled").arg(a[0]));
    const QString text = QString(a[1]).replace(QLatin1String("\\n"), QLatin1String("\n"));
    pasteInto(m, text);
    // A memo keeps what its length allows, as from a paste; the step says it kept less.
    if (const QString held = m->toPlainText(); held != text)
      fail(QStringLiteral("%1 refused the text: it holds %2 of its %3 characters")
               .arg(a[0])
               .arg(held.size())
               .arg(text.size()));
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    const int i = c->findText(a[1]);
    if (i >= 0)
      c->setCurrentIndex(i);
    else if (c->isEditable())
      c->setEditText(a[1]);
    else
      fail(QStringLiteral("%1 has no item %2").arg(a[0], a[1]));
  } else if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable()) {
    b->setChecked(a[1] == QLatin1String("1") || a[1] == QLatin1String("true"));
  } else {
    fail(QStringLiteral("cannot set the text of %1").arg(a[0]));
  }
}

void ScriptRunner::stepClick(const QStringList& a, int timeout) {
  const QString name = a[0];
  const QString whyNot = whyNotClickable(name);
  if (whyNot.isEmpty()) return clickNow(name);
  // A control of a kind no click reaches will not become one: no wait.
  QObject* o = findControl(name);
  if (o && !qobject_cast<QAbstractButton*>(o) && !o->findChild<QAction*>()) fail(whyNot);
  // What the step before started (a query, a timer) may enable or show the button a moment later.
  waitThen([this, name] { return whyNotClickable(name).isEmpty(); }, timeout,
           [this, name] { return whyNotClickable(name); }, [this, name] { clickNow(name); });
}

QString ScriptRunner::whyNotClickable(const QString& name) const {
  QObject* o = findControl(name);
  if (!o) return QStringLiteral("no control named %1 in the open windows").arg(name);
  if (auto* b = qobject_cast<QAbstractButton*>(o))
    return b->isEnabled() && b->isVisible() ? QString()
                                            : QStringLiteral("%1 is disabled or hidden").arg(name);
  if (auto* action = o->findChild<QAction*>())  // a menu item
    return action->isEnabled() ? QString() : QStringLiteral("%1 is disabled").arg(name);
  return QStringLiteral("%1 cannot be clicked").arg(name);
}

void ScriptRunner::clickNow(const QString& name) {
  QObject* o = findControl(name);
  if (auto* b = qobject_cast<QAbstractButton*>(o))
    b->click();
  else if (auto* action = o ? o->findChild<QAction*>() : nullptr)
    action->trigger();
}

QWidget* ScriptRunner::focusOn(const QString& name) {
  QWidget* w = findWidget(name);
  QWidget* window = w->window();
  window->activateWindow();
  QApplication::setActiveWindow(window);
  w->setFocus(Qt::OtherFocusReason);
  {
    // The focus events only: on a loaded machine the step timer is due by now, and the next
    // step must not run before this one has sent its keys.
    const QScopedValueRollback pumping(m_pumping, true);
    QApplication::processEvents();
  }
  return window;
}

void ScriptRunner::stepFocus(const QStringList& a, int) {
  focusOn(a[0]);
}

void ScriptRunner::stepKeys(const QStringList& a, int) {
  QWidget* window = focusOn(a[0]);
  for (const QString& k : a.mid(1)) {
    // A key the sequence does not read was refused when the script was read.
    const QKeySequence seq = QKeySequence::fromString(k, QKeySequence::PortableText);
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    sendKey(target, seq[0], keyText(seq[0]));
  }
}

void ScriptRunner::stepType(const QStringList& a, int) {
  QWidget* window = focusOn(a[0]);
  for (QChar c : a[1]) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    sendKey(target, QKeyCombination(Qt::Key(c.toUpper().unicode())), QString(c));
  }
}

void ScriptRunner::stepAnswer(const QStringList& a, int) {
  m_dialogs.queue({ScriptDialogs::Answer::Button, vcl::resultFromName(a[0]), {}, {}, m_current});
}

void ScriptRunner::stepAnswerInput(const QStringList& a, int) {
  m_dialogs.queue({ScriptDialogs::Answer::Input, mrOk, a[0], {}, m_current});
}

void ScriptRunner::stepAnswerFile(const QStringList& a, int) {
  m_dialogs.queue({ScriptDialogs::Answer::File, mrOk, resolveOutput(a[0]), {}, m_current});
}

void ScriptRunner::stepAnswerPrint(const QStringList& a, int) {
  ScriptDialogs::Answer answer{ScriptDialogs::Answer::PrintToFile, mrOk, resolveOutput(a[0]),
                               a.value(1, QStringLiteral("PDF")), m_current};
  if (a.size() == 4) {
    answer.fromPage = a[2];
    answer.toPage = a[3];
  }
  m_dialogs.queue(answer);
}

void ScriptRunner::stepAnswerPrinter(const QStringList& a, int) {
  m_dialogs.queue({ScriptDialogs::Answer::Printer, mrOk, a.value(0), {}, m_current});
}

void ScriptRunner::stepExpectDialog(const QStringList& a, int timeout) {
  // The dialog may open a moment after the step before it (a question once a file dialog has
  // closed, a message once a query ends): waited for, up to the timeout.
  const QString text = a[0];
  waitThen([this, text] { return m_dialogs.anyShown() && m_dialogs.lastText().contains(text); },
           timeout,
           [this, text] {
             return QStringLiteral("the last dialog did not say \"%1\"%2")
                 .arg(text, !m_dialogs.anyShown()
                                ? QStringLiteral(" (no dialog was shown)")
                                : QStringLiteral(" but \"%1\"").arg(m_dialogs.lastText()));
           },
           [] {});
}

void ScriptRunner::stepExpectText(const QStringList& a, int) {
  QObject* o = findControl(a[0]);
  if (!o) fail(QStringLiteral("no control named %1 in the open windows").arg(a[0]));
  const QString actual = textOf(o);
  if (actual != a[1])
    fail(QStringLiteral("%1 reads \"%2\", expected \"%3\"").arg(a[0], actual, a[1]));
}

void ScriptRunner::stepScreenshot(const QStringList& a, int) {
  QWidget* w = findWindow(a[0]);
  if (!w) w = qobject_cast<QWidget*>(findControl(a[0]));
  if (!w) fail(QStringLiteral("window %1 is not open").arg(a[0]));
  const int scale = a.size() > 2 ? a[2].toInt() : 1;  // 1 to 4, checked when read
  const QString file = resolveOutput(a[1]);
  QPixmap shot;
  if (scale == 1) {
    shot = w->grab();
  } else {
    // Drawn at that size, not enlarged: the letters stay sharp for a reader of the picture.
    shot = QPixmap(w->size() * scale);
    shot.setDevicePixelRatio(scale);
    shot.fill(Qt::white);
    w->render(&shot);
  }
  // Written by the name's bytes, as every output is: Qt would make another name of one that is
  // no UTF-8.
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!shot.save(&buffer, "PNG")) fail(QStringLiteral("cannot draw %1").arg(a[0]));
  if (!MakeNativeFolders(FolderOfFile(file)))
    fail(QStringLiteral("cannot make the folder of %1: %2")
             .arg(FileNameForDisplay(file), QString::fromLocal8Bit(std::strerror(errno))));
  try {
    OutputFile::write(file, png);
  } catch (const Exception& e) {
    fail(e.Message);
  }
  say(QStringLiteral("  saved %1").arg(FileNameForDisplay(file)));
}

void ScriptRunner::stepClose(const QStringList& a, int timeout) {
  const QString name = a[0];
  // A person cannot reach the close button of a window under another's modal loop: the close
  // waits for that window to go, then names it.
  auto blocker = [this, name]() -> QWidget* {
    QWidget* modal = QApplication::activeModalWidget();
    QWidget* w = findWindow(name);
    if (!w || !modal || !modal->isVisible()) return nullptr;
    for (QWidget* p = w; p; p = p->parentWidget())
      if (p == modal) return nullptr;
    return modal;
  };
  waitThen([blocker] { return blocker() == nullptr; }, timeout,
           [name, blocker] {
             QWidget* modal = blocker();
             return QStringLiteral("cannot close %1: the modal window %2 is open over it")
                 .arg(name, modal ? describeWindow(modal) : QStringLiteral("?"));
           },
           [this, name] {
             QWidget* w = findWindow(name);
             if (!w) fail(QStringLiteral("window %1 is not open").arg(name));
             w->close();
           });
}

void ScriptRunner::stepSelect(const QStringList& a, int) {
  QWidget* w = findWidget(a[0]);
  auto* view = qobject_cast<QAbstractItemView*>(w);
  if (!view) view = w->findChild<QAbstractItemView*>();
  if (!view || !view->model()) fail(QStringLiteral("%1 is not a grid").arg(a[0]));
  // The first row becomes current (the dataset's cursor follows); all are selected.
  bool first = true;
  for (const QString& r : a.mid(1)) {
    bool ok = false;
    const int row = r.toInt(&ok);
    if (!ok || row < 0 || row >= view->model()->rowCount())
      fail(QStringLiteral("%1 has no row %2").arg(a[0], r));
    const QModelIndex index = view->model()->index(row, 0);
    view->selectionModel()->setCurrentIndex(
        index, (first ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Select) |
                   QItemSelectionModel::Rows);
    first = false;
  }
}

void ScriptRunner::stepDblclick(const QStringList& a, int) {
  QWidget* w = findWidget(a[0]);
  QWidget* target = w;
  QPoint pos = w->rect().center();
  if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->currentIndex().isValid()) {
    target = view->viewport();
    pos = view->visualRect(view->currentIndex()).center();
  }
  // Only the double click itself: a press first would reset a grid's selection.
  const QPointF local(pos), global(target->mapToGlobal(pos));
  QMouseEvent dbl(QEvent::MouseButtonDblClick, local, global, Qt::LeftButton, Qt::LeftButton, {});
  // Each double click its own time: a plug-in takes an event at the same address and time
  // for one it already handled.
  static quint64 vez = 0;
  dbl.setTimestamp(++vez);
  QApplication::sendEvent(target, &dbl);
}

void ScriptRunner::stepClickTitle(const QStringList& a, int) {
  QWidget* w = findWidget(a[0]);
  auto* table = qobject_cast<QTableView*>(w);
  if (!table) table = w->findChild<QTableView*>();
  if (!table || !table->model()) fail(QStringLiteral("%1 is not a grid").arg(a[0]));
  // A column by its number from 0, or by its title.
  bool ok = false;
  int column = a[1].toInt(&ok);
  if (!ok) column = titledColumn(*table->model(), a[1]);
  if (column < 0 || column >= table->model()->columnCount())
    fail(QStringLiteral("%1 has no column %2").arg(a[0], a[1]));
  // As a click on the column's title does.
  emit table->horizontalHeader()->sectionClicked(column);
}

void ScriptRunner::stepSelectText(const QStringList& a, int) {
  QWidget* w = findWidget(a[0]);
  auto* view = qobject_cast<QAbstractItemView*>(w);
  if (!view) view = w->findChild<QAbstractItemView*>();
  if (!view || !view->model()) fail(QStringLiteral("%1 is not a grid").arg(a[0]));
  const QAbstractItemModel& model = *view->model();
  // The text in the column of that title, or in any column (a list's items).
  int first = 0, last = model.columnCount() - 1;
  if (a.size() == 3) {
    first = last = titledColumn(model, a[1]);
    if (first < 0) fail(QStringLiteral("%1 has no column %2").arg(a[0], a[1]));
  }
  const QString& text = a.back();
  for (int row = 0; row < model.rowCount(); ++row)
    for (int column = first; column <= last; ++column)
      if (model.index(row, column).data(Qt::DisplayRole).toString() == text) {
        view->selectionModel()->setCurrentIndex(
            model.index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        return;
      }
  fail(QStringLiteral("%1 has no row reading \"%2\"").arg(a[0], text));
}

void ScriptRunner::stepSleep(const QStringList& a, int) {
  int ms = 0;
  ScriptParser::readMs(a[0], ms);
  QElapsedTimer t;
  t.start();
  waitFor([t, ms] { return t.elapsed() >= ms; }, ms + 1000, QStringLiteral("sleep"), true);
}

void ScriptRunner::stepEcho(const QStringList& a, int) {
  say(a.join(u' '));
}
