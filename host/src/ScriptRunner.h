#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

#include "Host.h"
#include "ScriptDialogs.h"
#include "ScriptParser.h"

// Runs a script of steps instead of a person (syntax in host/README.md). Steps run from the
// event loop, one per tick, so a modal entry point's own loop keeps running them. The first
// step that fails prints a line and ends the process with exit code 1.
class ScriptRunner : public QObject {
 public:
  // `host` is null when the database could not be opened: only the steps that answer the
  // message saying so can run.
  ScriptRunner(Host* host, const QString& scriptPath, const QString& outputDir, int timeoutMs);
  ~ScriptRunner() override;

  // False when the file cannot be read or holds an unknown step (read by ScriptParser).
  bool parse(QString& error);
  void start();
  // True once every step ran and the plug-ins were unloaded.
  bool finished() const { return m_finished; }

 private:
  // What runs a step, by the step's name: one row of the table in ScriptRunner.cpp.
  using Handler = void (ScriptRunner::*)(const QStringList& args, int timeoutMs);
  static Handler handlerOf(const QString& name);
  struct Step : ScriptStep {
    Handler run;
  };
  void tick();
  // Answers the open dialog, or fails when it was not expected; false when the tick is over.
  bool handleDialog();
  void run(const Step& step);
  void waitFor(std::function<bool()> condition, int timeoutMs, const QString& what,
               bool sleep = false);
  // Waits as waitFor does, then runs `act` from the tick that saw the condition hold; when the
  // time is up the script fails with what `whyNot` says then.
  void waitThen(std::function<bool()> condition, int timeoutMs, std::function<QString()> whyNot,
                std::function<void()> act);
  void finish();
  // A step (or the rest of one) returned: what waited for it goes on.
  void returned();
  // What keeps a plug-in's code running: the open modal window, the innermost step that has
  // not returned; empty when nothing does.
  QString stillRunning() const;
  static QString describeWindow(const QWidget* w);
  [[noreturn]] void fail(const QString& message);
  void say(const QString& line);
  Host& host();

  QWidget* findWindow(const QString& name) const;
  QObject* findControl(const QString& name) const;
  QWidget* findWidget(const QString& name);
  // Why the named control cannot be clicked now; empty when it can.
  QString whyNotClickable(const QString& name) const;
  void clickNow(const QString& name);
  QString resolveInput(const QString& path) const;
  QString resolveOutput(const QString& path) const;
  // The steps: the arguments after the step's name, and the step's timeout.
  void stepLoad(const QStringList& args, int timeoutMs);
  void stepCall(const QStringList& args, int timeoutMs);
  void stepUnload(const QStringList& args, int timeoutMs);
  void stepWaitWindow(const QStringList& args, int timeoutMs);
  void stepWaitClosed(const QStringList& args, int timeoutMs);
  void stepWaitFile(const QStringList& args, int timeoutMs);
  void stepSet(const QStringList& args, int timeoutMs);
  void stepClick(const QStringList& args, int timeoutMs);
  void stepFocus(const QStringList& args, int timeoutMs);
  void stepKeys(const QStringList& args, int timeoutMs);
  void stepType(const QStringList& args, int timeoutMs);
  void stepAnswer(const QStringList& args, int timeoutMs);
  void stepAnswerInput(const QStringList& args, int timeoutMs);
  void stepAnswerFile(const QStringList& args, int timeoutMs);
  void stepAnswerPrint(const QStringList& args, int timeoutMs);
  void stepAnswerPrinter(const QStringList& args, int timeoutMs);
  void stepExpectDialog(const QStringList& args, int timeoutMs);
  void stepExpectText(const QStringList& args, int timeoutMs);
  void stepExpectWindow(const QStringList& args, int timeoutMs);
  void stepScreenshot(const QStringList& args, int timeoutMs);
  void stepClose(const QStringList& args, int timeoutMs);
  void stepSleep(const QStringList& args, int timeoutMs);
  void stepEcho(const QStringList& args, int timeoutMs);
  void stepSelect(const QStringList& args, int timeoutMs);
  void stepDblclick(const QStringList& args, int timeoutMs);
  void stepFretes(const QStringList& args, int timeoutMs);
  void stepMenu(const QStringList& args, int timeoutMs);
  void stepExpectFocus(const QStringList& args, int timeoutMs);
  void stepClickTitle(const QStringList& args, int timeoutMs);
  void stepSelectText(const QStringList& args, int timeoutMs);
  // Focuses the named control; its window.
  QWidget* focusOn(const QString& name);

  Host* m_host;
  QString m_scriptPath;
  QString m_outputDir;
  int m_timeoutMs;
  QList<Step> m_steps;
  int m_next = 0;
  int m_current = 0;
  QStringList m_running;  // the steps on the stack, innermost last, as echoed
  QString m_waitStep;     // the step whose rest runs once its wait is over
  bool m_finished = false;
  bool m_pumping = false;  // a step is handing its own events out
  QTimer m_timer;
  std::function<bool()> m_wait;
  QString m_waitWhat;
  QElapsedTimer m_waitClock;
  int m_waitLimit = 0;
  bool m_waitIsSleep = false;
  std::function<QString()> m_waitWhyNot;
  std::function<void()> m_waitThen;
  ScriptDialogs m_dialogs;
  std::unique_ptr<class TF_Menu> m_menu;
};
