#include "vcl/Dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVariant>

#include "hostapi/HostDialogs.h"
#include "vcl/Application.h"

namespace vcl {

namespace {

DialogProvider* g_provider = nullptr;

constexpr TMsgDlgBtn kButtonOrder[] = {mbYes,    mbNo,  mbOK,      mbCancel,   mbAbort, mbRetry,
                                       mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp};

// "Excel (*.xlsx)|*.xlsx|PDF (*.pdf)|*.pdf" → "Excel (*.xlsx);;PDF (*.pdf)".
QString qtFilter(const QString& filter) {
  const QStringList parts = filter.split(u'|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2)
    out << (parts[i].contains(u'(') ? parts[i]
                                    : QStringLiteral("%1 (%2)").arg(parts[i], parts[i + 1]));
  return out.join(QLatin1String(";;"));
}

// Printer (from the system's list), page range, print to file with PDF as the default.
DialogAnswer printDialog(QWidget* parent, const DialogRequest& r) {
  QDialog dlg(parent);
  dlg.setWindowTitle(r.caption.isEmpty() ? QStringLiteral("Imprimir") : r.caption);
  auto* form = new QFormLayout(&dlg);
  auto* printer = new QComboBox(&dlg);
  printer->addItems(r.printers.isEmpty() ? QPrinterInfo::availablePrinterNames() : r.printers);
  form->addRow(QStringLiteral("Impressora"), printer);
  auto* all = new QRadioButton(QStringLiteral("Todas"), &dlg);
  auto* range = new QRadioButton(QStringLiteral("Páginas"), &dlg);
  all->setChecked(true);
  auto* from = new QSpinBox(&dlg);
  auto* to = new QSpinBox(&dlg);
  for (QSpinBox* box : {from, to})
    box->setRange(std::max(1, r.minPage), std::max(1, r.maxPage));
  to->setValue(to->maximum());
  auto* pages = new QHBoxLayout;
  pages->addWidget(all);
  pages->addWidget(range);
  pages->addWidget(from);
  pages->addWidget(to);
  range->setEnabled(r.allowPageRange);
  form->addRow(QStringLiteral("Intervalo"), pages);
  auto* toFile = new QCheckBox(QStringLiteral("Imprimir em arquivo"), &dlg);
  auto* file = new QLineEdit(r.value, &dlg);
  auto* format = new QComboBox(&dlg);
  format->addItem(r.defaultFileFormat.isEmpty() ? QStringLiteral("PDF") : r.defaultFileFormat);
  toFile->setEnabled(r.allowPrintToFile);
  toFile->setChecked(r.allowPrintToFile && printer->count() == 0);
  form->addRow(toFile);
  form->addRow(QStringLiteral("Arquivo"), file);
  form->addRow(QStringLiteral("Formato"), format);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
  form->addRow(buttons);
  DialogAnswer a;
  if (dlg.exec() != QDialog::Accepted) return a;
  a.printToFile = toFile->isChecked();
  if ((a.printToFile && file->text().trimmed().isEmpty()) ||
      (!a.printToFile && printer->currentText().isEmpty()))
    return a;  // nowhere to print: as a cancel
  a.result = mrOk;
  a.printer = printer->currentText();
  a.allPages = all->isChecked();
  a.fromPage = a.allPages ? 0 : from->value();
  a.toPage = a.allPages ? 0 : to->value();
  a.value = file->text().trimmed();
  a.fileFormat = format->currentText();
  return a;
}

// The built-in dialogs: Qt's, inside this layer only.
class QtDialogs : public DialogProvider {
 public:
  DialogAnswer ask(const DialogRequest& r) override {
    DialogAnswer a;
    QWidget* parent = QApplication::activeWindow();
    switch (r.kind) {
      case DialogRequest::Message: {
        QMessageBox box(parent);
        box.setWindowTitle(r.caption);
        box.setText(r.text);
        box.setIcon(r.type == mtWarning        ? QMessageBox::Warning
                    : r.type == mtError        ? QMessageBox::Critical
                    : r.type == mtConfirmation ? QMessageBox::Question
                    : r.type == mtInformation  ? QMessageBox::Information
                                               : QMessageBox::NoIcon);
        std::vector<std::pair<QPushButton*, TMsgDlgBtn>> buttons;
        for (TMsgDlgBtn b : kButtonOrder)
          if (r.buttons.Contains(b))
            buttons.push_back({box.addButton(buttonText(b), QMessageBox::ActionRole), b});
        if (buttons.empty())
          buttons.push_back({box.addButton(buttonText(mbOK), QMessageBox::AcceptRole), mbOK});
        box.exec();
        a.result = mrCancel;
        for (auto [button, b] : buttons)
          if (box.clickedButton() == button) a.result = ModalResultOf(b);
        return a;
      }
      case DialogRequest::Input: {
        bool ok = false;
        a.value = QInputDialog::getText(parent, r.caption, r.text, QLineEdit::Normal, r.value, &ok);
        a.result = ok ? mrOk : mrCancel;
        return a;
      }
      case DialogRequest::SaveFile:
      case DialogRequest::OpenFile: {
        const QString filter = qtFilter(r.filter);
        a.value = r.kind == DialogRequest::SaveFile
                      ? QFileDialog::getSaveFileName(parent, r.caption, r.value, filter)
                      : QFileDialog::getOpenFileName(parent, r.caption, r.value, filter);
        a.result = a.value.isEmpty() ? mrCancel : mrOk;
        return a;
      }
      case DialogRequest::Print:
        return printDialog(parent, r);
    }
    return a;
  }
};

// Dialogs answered by the host through its published C table.
class HostDialogs : public DialogProvider {
 public:
  explicit HostDialogs(const NvHostDialogs* table) : m_table(table) {}
  DialogAnswer ask(const DialogRequest& r) override {
    const QByteArray caption = r.caption.toUtf8(), text = r.text.toUtf8(), value = r.value.toUtf8(),
                     filter = r.filter.toUtf8(), ext = r.defaultExt.toUtf8(),
                     format = r.defaultFileFormat.toUtf8();
    NvDialogRequest req{};
    req.kind = int(r.kind);
    req.messageType = int(r.type);
    req.buttons = r.buttons.bits();
    req.caption = caption.constData();
    req.text = text.constData();
    req.value = value.constData();
    req.filter = filter.constData();
    req.defaultExt = ext.constData();
    req.minPage = r.minPage;
    req.maxPage = r.maxPage;
    req.allowPrintToFile = r.allowPrintToFile;
    req.defaultFileFormat = format.constData();
    NvDialogAnswer ans{};
    m_table->ask(m_table->context, &req, &ans);
    DialogAnswer a;
    a.result = ans.result;
    a.value = QString::fromUtf8(ans.value);
    a.printer = QString::fromUtf8(ans.printer);
    a.allPages = ans.allPages;
    a.fromPage = ans.fromPage;
    a.toPage = ans.toPage;
    a.printToFile = ans.printToFile;
    a.fileFormat = QString::fromUtf8(ans.fileFormat);
    return a;
  }

 private:
  const NvHostDialogs* m_table;
};

const NvHostDialogs* hostTable() {
  if (!qApp) return nullptr;
  const QVariant v = qApp->property(NV_HOST_DIALOGS_PROPERTY);
  if (!v.isValid()) return nullptr;
  auto* table = reinterpret_cast<const NvHostDialogs*>(v.value<quintptr>());
  return table && table->version == NV_HOST_DIALOGS_VERSION ? table : nullptr;
}

DialogAnswer askWith(const DialogRequest& r) {
  return dialogs().ask(r);
}

}  // namespace

DialogProvider& builtInDialogs() {
  static QtDialogs built;
  return built;
}

DialogProvider& dialogs() {
  if (g_provider) return *g_provider;
  if (const NvHostDialogs* table = hostTable()) {
    static const NvHostDialogs* last = nullptr;
    static std::unique_ptr<HostDialogs> host;
    if (table != last) {
      host = std::make_unique<HostDialogs>(table);
      last = table;
    }
    return *host;
  }
  return builtInDialogs();
}

void setDialogProvider(DialogProvider* provider) {
  g_provider = provider;
}

DialogTexts& dialogTexts() {
  static DialogTexts texts{
      {QStringLiteral("Warning"), QStringLiteral("Error"), QStringLiteral("Information"),
       QStringLiteral("Confirm")},
      {QStringLiteral("&Yes"), QStringLiteral("&No"), QStringLiteral("OK"),
       QStringLiteral("Cancel"), QStringLiteral("&Abort"), QStringLiteral("&Retry"),
       QStringLiteral("&Ignore"), QStringLiteral("&All"), QStringLiteral("N&o to All"),
       QStringLiteral("Yes to &All"), QStringLiteral("&Help")}};
  return texts;
}

QString dialogCaption(TMsgDlgType type) {
  return type >= mtWarning && type <= mtConfirmation ? dialogTexts().captions[type] : QString();
}

QString buttonText(TMsgDlgBtn button) {
  return dialogTexts().buttons[button];
}

namespace {
const char* const kResultNames[] = {"None", "OK", "Cancel", "Abort",   "Retry",   "Ignore",
                                    "Yes",  "No", "All",    "NoToAll", "YesToAll"};
}

QString resultName(TModalResult result) {
  return result >= 0 && result <= mrYesToAll ? QString::fromLatin1(kResultNames[result])
                                             : QString::number(result);
}

TModalResult resultFromName(const QString& name) {
  for (int i = 1; i <= mrYesToAll; ++i)
    if (name.compare(QLatin1String(kResultNames[i]), Qt::CaseInsensitive) == 0) return i;
  return mrNone;
}

}  // namespace vcl

TModalResult ModalResultOf(TMsgDlgBtn button) {
  switch (button) {
    case mbYes:
      return mrYes;
    case mbNo:
      return mrNo;
    case mbOK:
      return mrOk;
    case mbCancel:
      return mrCancel;
    case mbAbort:
      return mrAbort;
    case mbRetry:
      return mrRetry;
    case mbIgnore:
      return mrIgnore;
    case mbAll:
      return mrAll;
    case mbNoToAll:
      return mrNoToAll;
    case mbYesToAll:
      return mrYesToAll;
    case mbHelp:
      break;
  }
  return mrNone;
}

int MessageDlg(const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int) {
  return MessageBox(Msg, vcl::dialogCaption(DlgType), DlgType, Buttons);
}

void ShowMessage(const QString& Msg) {
  MessageBox(Msg, Application->Title, mtCustom, {mbOK});
}

int MessageBox(const QString& Text, const QString& Caption, TMsgDlgType Icon,
               TMsgDlgButtons Buttons) {
  vcl::DialogRequest r;
  r.kind = vcl::DialogRequest::Message;
  r.type = Icon;
  r.buttons = Buttons;
  r.caption = Caption;
  r.text = Text;
  return vcl::askWith(r).result;
}

bool InputQuery(const QString& Caption, const QString& Prompt, QString& Value) {
  vcl::DialogRequest r;
  r.kind = vcl::DialogRequest::Input;
  r.caption = Caption;
  r.text = Prompt;
  r.value = Value;
  const vcl::DialogAnswer a = vcl::askWith(r);
  if (a.result != mrOk) return false;
  Value = a.value;
  return true;
}

QString InputBox(const QString& Caption, const QString& Prompt, const QString& Default) {
  QString value = Default;
  return InputQuery(Caption, Prompt, value) ? value : Default;
}

bool TSaveDialog::Execute() {
  vcl::DialogRequest r;
  r.kind = vcl::DialogRequest::SaveFile;
  r.caption = Title;
  r.filter = Filter;
  r.defaultExt = DefaultExt;
  r.value = FileName;
  const vcl::DialogAnswer a = vcl::askWith(r);
  if (a.result != mrOk || a.value.isEmpty()) return false;
  FileName = a.value;
  const QString base = FileName.section(u'/', -1);
  if (!DefaultExt.isEmpty() && !base.contains(u'.')) FileName += u'.' + DefaultExt;
  return true;
}

bool TPrintDialog::Execute() {
  vcl::DialogRequest r;
  r.kind = vcl::DialogRequest::Print;
  r.caption = QStringLiteral("Print");
  r.minPage = MinPage;
  r.maxPage = MaxPage;
  r.allowPageRange = AllowPageRange;
  r.allowPrintToFile = AllowPrintToFile;
  r.value = FileName;
  r.defaultFileFormat = FileFormat.isEmpty() ? QStringLiteral("PDF") : FileFormat;
  const vcl::DialogAnswer a = vcl::askWith(r);
  if (a.result != mrOk) return false;
  Printer = a.printer;
  AllPages = a.allPages;
  FromPage = a.fromPage;
  ToPage = a.toPage;
  PrintToFile = a.printToFile;
  if (PrintToFile) {
    FileName = a.value;
    FileFormat = a.fileFormat.isEmpty() ? r.defaultFileFormat : a.fileFormat;
  }
  return true;
}
