#pragma once

#include <QPointer>
#include <QString>

#include <deque>

class QWidget;

// The script's side of the desktop's dialogs: answers queued by `answer…` steps and applied
// to the real dialog that opens, as a person would (press the button, fill the fields).
class ScriptDialogs {
 public:
  struct Answer {
    enum Kind { Button, Input, File, PrintToFile, Printer };
    Kind kind = Button;
    int result = 0;  // Button: the modal result of the button to press
    QString text;    // Input: the text; File, PrintToFile: the file; Printer: the printer
    QString format;  // PrintToFile
    int line = 0;    // the script's line that gave it
    // PrintToFile: the pages typed in the boxes of "Páginas", none for all pages.
    QString fromPage = {}, toPage = {};
    QString describe() const;
  };

  void queue(const Answer& answer) { m_answers.push_back(answer); }
  bool hasAnswer() const { return !m_answers.empty(); }
  const Answer* nextAnswer() const { return m_answers.empty() ? nullptr : &m_answers.front(); }

  // The common dialog (message, input, file or print dialog) waiting for an answer: the
  // topmost modal window when it is one of those, else nullptr.
  static QWidget* openDialog();
  // What the dialog says (message, prompt, or caption), for `expect-dialog`.
  static QString textOf(QWidget* dialog);
  // Notes a newly opened dialog as the last one shown; false if it was already noted.
  bool note(QWidget* dialog);
  const QString& lastText() const { return m_lastText; }
  bool anyShown() const { return m_shown > 0; }

  // Applies the next queued answer to `dialog`. False with `error` set when the answer does
  // not fit the dialog (no such button, a file answer for a message box ...).
  bool answerNext(QWidget* dialog, QString& error, QString& done);

 private:
  std::deque<Answer> m_answers;
  QPointer<QWidget> m_noted;
  QString m_lastText;
  int m_shown = 0;
};
