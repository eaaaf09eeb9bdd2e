#include "BuiltInDialogs.h"

#include <QApplication>
#include <QFileDialog>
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

// "Excel (*.xlsx)|*.xlsx|PDF (*.pdf)|*.pdf" → {"Excel (*.xlsx)", "PDF (*.pdf)"}.
QStringList qtFilters(const QString& filter) {
  const QStringList parts = filter.split(u'|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2)
    out << (parts[i].contains(u'(') ? parts[i]
                                    : QStringLiteral("%1 (%2)").arg(parts[i], parts[i + 1]));
  return out;
}

TModalResult messageBox(QWidget* parent, const DialogRequest& r) {
  QMessageBox box(parent);
  box.setObjectName(QStringLiteral("MessageDlg"));
  box.setWindowTitle(r.caption.isEmpty() ? QApplication::applicationDisplayName() : r.caption);
  box.setText(r.text);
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

// Qt's own widget, not the desktop's native one: the same dialog everywhere, which scripts
// operate as a person does.
DialogAnswer fileDialog(QWidget* parent, const DialogRequest& r) {
  const bool save = r.kind == DialogRequest::SaveFile;
  QFileDialog dlg(parent, r.caption.isEmpty()
                              ? (save ? QStringLiteral("Salvar como") : QStringLiteral("Abrir"))
                              : r.caption);
  dlg.setObjectName(QStringLiteral("FileDialog"));
  // The callers ask before replacing a file themselves.
  dlg.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
  dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dlg.setLabelText(QFileDialog::LookIn, QStringLiteral("Examinar:"));
  dlg.setLabelText(QFileDialog::FileName, QStringLiteral("Nome do arquivo:"));
  dlg.setLabelText(QFileDialog::FileType, QStringLiteral("Tipo:"));
  dlg.setLabelText(QFileDialog::Accept, save ? QStringLiteral("Salvar") : QStringLiteral("Abrir"));
  dlg.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
  const QStringList filters = qtFilters(r.filter);
  if (!filters.isEmpty()) dlg.setNameFilters(filters);
  if (!r.value.isEmpty()) dlg.selectFile(r.value);
  DialogAnswer a;
  if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty()) {
    a.value = dlg.selectedFiles().constFirst();
    a.result = a.value.isEmpty() ? mrCancel : mrOk;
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
        return fileDialog(parent, r);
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
