#include "vcl/Dialogs.h"

#include <QApplication>
#include <QFileInfo>
#include <QVariant>

#include <sys/stat.h>

#include "hostapi/HostDialogs.h"
#include "rtl/NativeFileName.h"
#include "vcl/Application.h"

namespace vcl {

namespace {

DialogProvider* g_provider = nullptr;

// Dialogs answered by the host through its published C table.
class HostDialogs : public DialogProvider {
 public:
  explicit HostDialogs(const NvHostDialogs* table) : m_table(table) {}
  DialogAnswer ask(const DialogRequest& r) override {
    const QByteArray caption = r.caption.toUtf8(), text = r.text.toUtf8(),
                     value = NativeFileName(r.value), filter = r.filter.toUtf8(),
                     ext = r.defaultExt.toUtf8(), format = r.defaultFileFormat.toUtf8(),
                     formats = r.fileFormats.join(u'\n').toUtf8();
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
    req.allowPageRange = r.allowPageRange;
    req.defaultFileFormat = format.constData();
    req.fileFormats = r.fileFormats.isEmpty() ? nullptr : formats.constData();
    QByteArray labels[11];
    for (int i = 0; i < 11 && i < r.buttonTexts.size(); ++i) {
      labels[i] = r.buttonTexts[i].toUtf8();
      req.buttonTexts[i] = labels[i].constData();
    }
    NvDialogAnswer ans{};
    m_table->ask(m_table->context, &req, &ans);
    DialogAnswer a;
    a.result = ans.result;
    a.value = FileNameFromNative(ans.value);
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

namespace {
// A file as it stands, read by its name's bytes (Qt would read a name that is no UTF-8 as
// another file).
struct Stamp {
  bool ordinary = false;
  dev_t device = 0;
  ino_t inode = 0;
  qint64 modified = 0;  // nanoseconds
  qint64 size = -1;
  static Stamp of(const QString& fileName) {
    Stamp s;
    struct stat st {};
    if (::stat(NativeFileName(fileName).constData(), &st) != 0) return s;
    s.ordinary = S_ISREG(st.st_mode);
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.modified = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.size = st.st_size;
    return s;
  }
  bool operator==(const Stamp&) const = default;
};
// The file the user last agreed to replace, as it stood then.
Stamp g_agreed;
}  // namespace

bool confirmReplace(const QString& fileName, DialogProvider& provider) {
  // The name alone: the whole path, wrapped in a box, is unreadable.
  return confirmReplace(fileName,
                        QStringLiteral("O arquivo \"%1\" já existe.\nDeseja substituí-lo?")
                            .arg(FileNameForDisplay(QFileInfo(fileName).fileName())),
                        mtConfirmation, provider);
}

bool confirmReplace(const QString& fileName, const QString& question, TMsgDlgType type,
                    DialogProvider& provider) {
  const Stamp file = Stamp::of(fileName);
  // A device or a pipe (a printer port) is written into, never replaced: nothing to ask.
  if (!file.ordinary) return true;
  // One agreement, one write: the next question, whatever its file, ends it.
  const bool agreed = g_agreed == file;
  g_agreed = {};
  if (agreed) return true;
  DialogRequest r;
  r.type = type;
  r.buttons = {mbYes, mbNo};
  r.caption = dialogCaption(type);
  r.text = question;
  for (const QString& label : dialogTexts().buttons)
    r.buttonTexts << label;
  if (provider.ask(r).result != mrYes) return false;
  g_agreed = file;
  return true;
}

void forgetReplaceAgreement() {
  g_agreed = {};
}

DialogTexts& dialogTexts() {
  static DialogTexts texts{
      {QStringLiteral("Aviso"), QStringLiteral("Erro"), QStringLiteral("Informação"),
       QStringLiteral("Confirmação")},
      {QStringLiteral("&Sim"), QStringLiteral("&Não"), QStringLiteral("OK"),
       QStringLiteral("Cancelar"), QStringLiteral("&Anular"), QStringLiteral("&Repetir"),
       QStringLiteral("&Ignorar"), QStringLiteral("&Todos"), QStringLiteral("N&ão para todos"),
       QStringLiteral("Sim para t&odos"), QStringLiteral("A&juda")}};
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
  for (const QString& label : vcl::dialogTexts().buttons)
    r.buttonTexts << label;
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
  vcl::forgetReplaceAgreement();
  for (;;) {
    const vcl::DialogAnswer a = vcl::askWith(r);
    if (a.result != mrOk || a.value.isEmpty()) return false;
    QString chosen = a.value;
    const QString base = chosen.section(u'/', -1);
    if (!DefaultExt.isEmpty() && !base.contains(u'.')) chosen += u'.' + DefaultExt;
    // Asked here, once, so that no save can forget it.
    if (vcl::confirmReplace(chosen)) {
      FileName = chosen;
      return true;
    }
    r.value = chosen;
  }
}

bool TPrintDialog::Execute() {
  vcl::DialogRequest r;
  r.kind = vcl::DialogRequest::Print;
  r.caption = QStringLiteral("Imprimir");
  r.minPage = MinPage;
  r.maxPage = MaxPage;
  r.allowPageRange = AllowPageRange;
  r.allowPrintToFile = AllowPrintToFile;
  r.value = FileName;
  r.defaultFileFormat = FileFormat.isEmpty() ? QStringLiteral("PDF") : FileFormat;
  if (!FileFormats.isEmpty()) {
    r.fileFormats = FileFormats;
    if (!r.fileFormats.contains(r.defaultFileFormat)) r.fileFormats.prepend(r.defaultFileFormat);
  }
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
