#pragma once

#include <deque>
#include <vector>

#include "vcl/Dialogs.h"

namespace vcl {

// Answers dialogs in the order the answers were queued and keeps every request, for tests
// and scripts. A dialog with no queued answer is answered with mrCancel (an empty input, no
// file) and counted as unanswered.
class DialogRecorder : public DialogProvider {
 public:
  DialogAnswer ask(const DialogRequest& request) override;

  void answer(TModalResult result);                // next message box: this button
  void answerInput(const QString& text);           // next input box: OK with this text
  void answerFile(const QString& fileName);        // next file dialog: OK with this name
  void answerPrintToFile(const QString& fileName,  // next print dialog: to this file
                         const QString& format = QStringLiteral("PDF"));
  void answerPrinter(const QString& printer = {});  // next print dialog: to the printer
  void answerRaw(const DialogAnswer& answer);
  int pending() const { return int(m_answers.size()); }

  const std::vector<DialogRequest>& asked() const { return m_asked; }
  const DialogRequest& last() const { return m_asked.back(); }
  int unanswered() const { return m_unanswered; }
  void clear();

 private:
  std::deque<DialogAnswer> m_answers;
  std::vector<DialogRequest> m_asked;
  int m_unanswered = 0;
};

// Installs a recorder for the scope of a test.
class ScopedDialogRecorder : public DialogRecorder {
 public:
  ScopedDialogRecorder() { setDialogProvider(this); }
  ~ScopedDialogRecorder() override { setDialogProvider(nullptr); }
};

}  // namespace vcl
