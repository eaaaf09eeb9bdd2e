#include "BuiltInDialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace vcl {

namespace {

constexpr TMsgDlgBtn kButtonOrder[] = {mbYes,    mbNo,  mbOK,      mbCancel,   mbAbort, mbRetry,
                                       mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp};

QMessageBox::ButtonRole roleOf(TMsgDlgBtn b) {
  switch (b) {
    case mbYes:
    case mbYesToAll:
      return QMessageBox::YesRole;
    case mbNo:
    case mbNoToAll:
      return QMessageBox::NoRole;
    case mbOK:
    case mbAll:
      return QMessageBox::AcceptRole;
    case mbCancel:
    case mbAbort:
      return QMessageBox::RejectRole;
    case mbHelp:
      return QMessageBox::HelpRole;
    default:
      return QMessageBox::ActionRole;
  }
}

QMessageBox::Icon iconOf(TMsgDlgType type) {
  switch (type) {
    case mtWarning:
      return QMessageBox::Warning;
    case mtError:
      return QMessageBox::Critical;
    case mtConfirmation:
      return QMessageBox::Question;
    case mtInformation:
      return QMessageBox::Information;
    case mtCustom:
      break;
  }
  return QMessageBox::NoIcon;
}

TModalResult messageBox(QWidget* parent, const DialogRequest& r) {
  QMessageBox box(parent);
  box.setObjectName(QStringLiteral("MessageDlg"));
  box.setWindowTitle(r.caption.isEmpty() ? QApplication::applicationDisplayName() : r.caption);
  box.setText(r.text);
  if (!r.detail.isEmpty()) box.setDetailedText(r.detail);
  box.setIcon(iconOf(r.type));
  box.setWindowModality(Qt::ApplicationModal);
  TMsgDlgButtons buttons = r.buttons.bits() ? r.buttons : TMsgDlgButtons{mbOK};
  QAbstractButton* escape = nullptr;
  for (TMsgDlgBtn b : kButtonOrder) {
    if (!buttons.Contains(b)) continue;
    const QString label = r.buttonTexts.value(b).isEmpty() ? buttonText(b) : r.buttonTexts[b];
    QPushButton* button = box.addButton(label, roleOf(b));
    button->setProperty(kModalResultProperty, int(ModalResultOf(b)));
    if (!escape || b == mbCancel || (b == mbNo && !buttons.Contains(mbCancel))) escape = button;
  }
  // Esc as the least committing button; with one button it is that one.
  box.setEscapeButton(escape);
  box.exec();
  const QVariant result =
      box.clickedButton() ? box.clickedButton()->property(kModalResultProperty) : QVariant();
  return result.isValid() ? result.toInt() : mrCancel;
}

DialogAnswer inputBox(QWidget* parent, const DialogRequest& r) {
  QInputDialog dlg(parent);
  dlg.setObjectName(QStringLiteral("InputBox"));
  dlg.setWindowTitle(r.caption);
  dlg.setLabelText(r.text);
  dlg.setTextValue(r.value);
  dlg.setOkButtonText(buttonText(mbOK));
  dlg.setCancelButtonText(QString(buttonText(mbCancel)).remove(u'&'));
  DialogAnswer a;
  if (dlg.exec() == QDialog::Accepted) {
    a.result = mrOk;
    a.value = dlg.textValue();
  }
  return a;
}

// The built-in dialogs: Qt's, inside this layer only.
class QtDialogs : public DialogProvider {
 public:
  DialogAnswer ask(const DialogRequest& r) override {
    QWidget* parent = QApplication::activeWindow();
    switch (r.kind) {
      case DialogRequest::Message: {
        DialogAnswer a;
        a.result = messageBox(parent, r);
        return a;
      }
      case DialogRequest::Input:
        return inputBox(parent, r);
      case DialogRequest::SaveFile:
      case DialogRequest::OpenFile:
        return showFileDialog(parent, r);
      case DialogRequest::Print:
        return showPrintDialog(parent, r);
    }
    return {};
  }
};

}  // namespace

DialogProvider& builtInDialogs() {
  static QtDialogs built;
  return built;
}

}  // namespace vcl
