#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The words a script step takes: its name, how many arguments follow it, which of them holds
// milliseconds, and what the others must be. The rows are in ScriptParser.cpp; the runner has a
// handler for each name.
struct ScriptStepSyntax {
  const char* name;
  int minArgs;  // least and most arguments after the name
  int maxArgs;
  int msArg;  // the word holding milliseconds, 0 for none
  // May run while a dialog waits for its answer: it answers the dialog or looks at it.
  bool besideDialog;
  // Why the arguments (the step's name first) cannot be run whatever the windows hold; empty
  // when they can. Null for a step whose arguments only the open windows can judge.
  QString (*check)(const QStringList& args) = nullptr;
};

// One line of a script as read: the step's name first, then its arguments.
struct ScriptStep {
  int line;
  QStringList args;
  const ScriptStepSyntax* syntax;
};

// Reads the steps of a script file (syntax in host/README.md). Nothing runs here: a script with
// an unknown step or a bad argument is refused whole, before its first step.
class ScriptParser {
 public:
  static const ScriptStepSyntax* syntaxOf(const QString& name);
  // False, with the file and line in `error`, when the file cannot be read or a step is bad.
  static bool parse(const QString& path, QList<ScriptStep>& steps, QString& error);
  // A number of milliseconds as a step takes it: digits only, at most an hour.
  static bool readMs(const QString& text, int& ms);
};
