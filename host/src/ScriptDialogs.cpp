#include "ScriptDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "rtl/NativeFileName.h"
#include "vcl/Dialogs.h"

namespace {

bool isPrintDialog(const QWidget* w) {
  return w->objectName() == QLatin1String("PrintDialog");
}

QAbstractButton* dialogButton(QWidget* dialog, QDialogButtonBox::StandardButton which) {
  for (auto* box : dialog->findChildren<QDialogButtonBox*>())
    if (QAbstractButton* b = box->button(which); b && b->window() == dialog) return b;
  return nullptr;
}

bool press(QAbstractButton* button, QString& error, const QString& what) {
  if (!button || !button->isVisible() || !button->isEnabled()) {
    error = QStringLiteral("the dialog has no %1 button to press").arg(what);
    return false;
  }
  button->click();
  return true;
}

// OK or Cancel of an input, file or print dialog.
bool pressOkOrCancel(QWidget* dialog, int result, QString& error) {
  if (result == mrCancel) {
    auto* d = qobject_cast<QDialog*>(dialog);
    if (QAbstractButton* b = dialogButton(dialog, QDialogButtonBox::Cancel))
      return press(b, error, QStringLiteral("Cancel"));
    d->reject();
    return true;
  }
  if (result != mrOk) {
    error =
        QStringLiteral("only OK or Cancel answer this dialog, not %1").arg(vcl::resultName(result));
    return false;
  }
  if (auto* fd = qobject_cast<QFileDialog*>(dialog)) {
    QMetaObject::invokeMethod(fd, "accept");
    return true;
  }
  return press(dialogButton(dialog, QDialogButtonBox::Ok), error, QStringLiteral("OK"));
}

// "Páginas" ticked and the two numbers typed in its boxes: the dialog itself judges them (a
// page past the last, a range from a later page to an earlier one) when OK is pressed.
bool choosePages(QWidget* dialog, const QString& from, const QString& to, QString& error) {
  auto* pages = dialog->findChild<QRadioButton*>(QStringLiteral("rbPages"));
  auto* fromBox = dialog->findChild<QSpinBox*>(QStringLiteral("edtFrom"));
  auto* toBox = dialog->findChild<QSpinBox*>(QStringLiteral("edtTo"));
  if (!pages || !fromBox || !toBox || !pages->isEnabled()) {
    error = QStringLiteral("the print dialog offers no range of pages");
    return false;
  }
  pages->setChecked(true);
  for (auto [box, text] : {std::pair{fromBox, from}, std::pair{toBox, to}})
    if (auto* edit = box->findChild<QLineEdit*>()) edit->setText(text);
  return true;
}

}  // namespace

QString ScriptDialogs::Answer::describe() const {
  switch (kind) {
    case Button:
      return vcl::resultName(result);
    case Input:
      return QStringLiteral("OK with \"%1\"").arg(text);
    case File:
      return QStringLiteral("the file %1").arg(text);
    case PrintToFile:
      return fromPage.isNull() ? QStringLiteral("printing to %1 (%2)").arg(text, format)
                               : QStringLiteral("printing pages %3 to %4 to %1 (%2)")
                                     .arg(text, format, fromPage, toPage);
    case Printer:
      return text.isEmpty() ? QStringLiteral("the printer")
                            : QStringLiteral("the printer %1").arg(text);
  }
  return {};
}

QWidget* ScriptDialogs::openDialog() {
  QWidget* w = QApplication::activeModalWidget();
  if (!w || !w->isVisible()) return nullptr;
  if (qobject_cast<QMessageBox*>(w) || qobject_cast<QInputDialog*>(w) ||
      qobject_cast<QFileDialog*>(w) || isPrintDialog(w))
    return w;
  return nullptr;
}

QString ScriptDialogs::textOf(QWidget* dialog) {
  if (auto* box = qobject_cast<QMessageBox*>(dialog)) return box->text();
  if (auto* input = qobject_cast<QInputDialog*>(dialog))
    return input->labelText().isEmpty() ? input->windowTitle() : input->labelText();
  return dialog->windowTitle();
}

bool ScriptDialogs::note(QWidget* dialog) {
  if (m_noted == dialog) return false;
  m_noted = dialog;
  m_lastText = textOf(dialog);
  ++m_shown;
  return true;
}

bool ScriptDialogs::answerNext(QWidget* dialog, QString& error, QString& done) {
  if (m_answers.empty()) {
    error = QStringLiteral("no answer queued");
    return false;
  }
  const Answer a = m_answers.front();
  m_answers.pop_front();
  done = a.describe();
  if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
    if (a.kind != Answer::Button) {
      error = QStringLiteral("a message box opened, but the next answer is %1").arg(done);
      return false;
    }
    for (QAbstractButton* b : box->buttons())
      if (b->property(vcl::kModalResultProperty).toInt() == a.result)
        return press(b, error, vcl::resultName(a.result));
    // A box of Qt's own (the file dialog's questions): its standard buttons.
    static const std::pair<int, QMessageBox::StandardButton> kStandard[] = {
        {mrOk, QMessageBox::Ok},          {mrCancel, QMessageBox::Cancel},
        {mrYes, QMessageBox::Yes},        {mrNo, QMessageBox::No},
        {mrAbort, QMessageBox::Abort},    {mrRetry, QMessageBox::Retry},
        {mrIgnore, QMessageBox::Ignore},  {mrYesToAll, QMessageBox::YesToAll},
        {mrNoToAll, QMessageBox::NoToAll}};
    for (const auto& [result, standard] : kStandard)
      if (result == a.result && box->button(standard))
        return press(box->button(standard), error, vcl::resultName(a.result));
    error = QStringLiteral("the message box has no %1 button").arg(vcl::resultName(a.result));
    return false;
  }
  if (a.kind == Answer::Button) return pressOkOrCancel(dialog, a.result, error);

  if (auto* input = qobject_cast<QInputDialog*>(dialog)) {
    if (a.kind != Answer::Input) {
      error = QStringLiteral("an input box opened, but the next answer is %1").arg(done);
      return false;
    }
    if (auto* edit = input->findChild<QLineEdit*>()) edit->setText(a.text);
    return pressOkOrCancel(dialog, mrOk, error);
  }
  if (auto* fd = qobject_cast<QFileDialog*>(dialog)) {
    if (a.kind != Answer::File) {
      error = QStringLiteral("a file dialog opened, but the next answer is %1").arg(done);
      return false;
    }
    // Typed as a person types it: the folder, then the name in the name box. selectFile alone
    // leaves a name the dialog proposed in that box when the folder changes.
    const QFileInfo chosen(a.text);
    fd->setDirectory(FolderOfFile(a.text));
    fd->selectFile(chosen.fileName());
    if (auto* name = fd->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
      name->setText(chosen.fileName());
    QMetaObject::invokeMethod(fd, "accept");
    return true;
  }
  // The print dialog.
  if (a.kind != Answer::PrintToFile && a.kind != Answer::Printer) {
    error = QStringLiteral("a print dialog opened, but the next answer is %1").arg(done);
    return false;
  }
  auto* toFile = dialog->findChild<QCheckBox*>(QStringLiteral("chkPrintToFile"));
  auto* printer = dialog->findChild<QComboBox*>(QStringLiteral("cmbPrinter"));
  if (!toFile || !printer) {
    error = QStringLiteral("the print dialog has no printer or file controls");
    return false;
  }
  if (a.kind == Answer::PrintToFile) {
    if (!toFile->isEnabled()) {
      error = QStringLiteral("the print dialog does not offer printing to a file");
      return false;
    }
    toFile->setChecked(true);
    if (auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("edtFileName")))
      file->setText(a.text);
    if (auto* format = dialog->findChild<QComboBox*>(QStringLiteral("cmbFileFormat"))) {
      const int i = format->findText(a.format, Qt::MatchFixedString);
      if (i < 0) {
        error = QStringLiteral("the print dialog offers no format %1").arg(a.format);
        return false;
      }
      format->setCurrentIndex(i);
    }
    if (!a.fromPage.isNull() && !choosePages(dialog, a.fromPage, a.toPage, error)) return false;
  } else {
    toFile->setChecked(false);
    if (!a.text.isEmpty()) {
      const int i = printer->findText(a.text);
      if (i < 0) {
        error = QStringLiteral("the print dialog offers no printer %1").arg(a.text);
        return false;
      }
      printer->setCurrentIndex(i);
    }
  }
  return pressOkOrCancel(dialog, mrOk, error);
}
