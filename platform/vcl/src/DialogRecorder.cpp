#include "vcl/DialogRecorder.h"

namespace vcl {

DialogAnswer DialogRecorder::ask(const DialogRequest& request) {
  m_asked.push_back(request);
  if (m_answers.empty()) {
    ++m_unanswered;
    return DialogAnswer{};
  }
  DialogAnswer a = m_answers.front();
  m_answers.pop_front();
  return a;
}

void DialogRecorder::answer(TModalResult result) {
  DialogAnswer a;
  a.result = result;
  m_answers.push_back(a);
}

void DialogRecorder::answerInput(const QString& text) {
  DialogAnswer a;
  a.result = mrOk;
  a.value = text;
  m_answers.push_back(a);
}

void DialogRecorder::answerFile(const QString& fileName) {
  answerInput(fileName);
}

void DialogRecorder::answerPrintToFile(const QString& fileName, const QString& format) {
  DialogAnswer a;
  a.result = mrOk;
  a.value = fileName;
  a.printToFile = true;
  a.fileFormat = format;
  m_answers.push_back(a);
}

void DialogRecorder::answerPrinter(const QString& printer) {
  DialogAnswer a;
  a.result = mrOk;
  a.printer = printer;
  m_answers.push_back(a);
}

void DialogRecorder::answerRaw(const DialogAnswer& answer) {
  m_answers.push_back(answer);
}

void DialogRecorder::clear() {
  m_answers.clear();
  m_asked.clear();
  m_unanswered = 0;
}

}  // namespace vcl
