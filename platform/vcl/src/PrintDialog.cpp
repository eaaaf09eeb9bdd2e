#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

#include "BuiltInDialogs.h"
#include "rtl/NativeFileName.h"

namespace vcl {

namespace {

void tell(const QString& text) {
  DialogRequest r;
  r.type = mtWarning;
  r.buttons = {mbOK};
  r.caption = dialogCaption(mtWarning);
  r.text = text;
  builtInDialogs().ask(r);
}

// The file formats a printer file's name tells by its extension.
struct FormatOfSuffix {
  const char* suffix;
  const char* format;
};
constexpr FormatOfSuffix kFormatsBySuffix[] = {{"pdf", "PDF"}, {"prn", "ESC/P"}, {"raf", "RAF"}};

QString formatOfName(const QString& fileName) {
  const QString suffix = QFileInfo(fileName).suffix();
  for (const FormatOfSuffix& f : kFormatsBySuffix)
    if (suffix.compare(QLatin1String(f.suffix), Qt::CaseInsensitive) == 0)
      return QLatin1String(f.format);
  return {};
}

QString suffixOfFormat(const QString& format) {
  for (const FormatOfSuffix& f : kFormatsBySuffix)
    if (format.compare(QLatin1String(f.format), Qt::CaseInsensitive) == 0)
      return QLatin1String(f.suffix);
  return {};
}

// The file printed to last since the program started and the format it was written in: the
// next print proposes its folder and name, with the extension the caller proposes, and its
// format when the name is kept.
struct LastPrint {
  QString file;
  QString format;
};

LastPrint& lastPrint() {
  static LastPrint last;
  return last;
}

QString proposedFile(const QString& requested) {
  const QString& last = lastPrint().file;
  if (last.isEmpty()) return requested;
  const QFileInfo l(last);
  const QString suffix = QFileInfo(requested).suffix();
  if (suffix.isEmpty() || l.suffix().compare(suffix, Qt::CaseInsensitive) == 0) return last;
  return QDir(l.path()).filePath(l.completeBaseName() + u'.' + suffix);
}

// A label whose Alt letter takes the focus to `buddy`.
QLabel* buddyLabel(const QString& text, QWidget* buddy) {
  auto* label = new QLabel(text, buddy->parentWidget());
  label->setBuddy(buddy);
  return label;
}

class PrintDialog : public QDialog {
 public:
  PrintDialog(QWidget* parent, const DialogRequest& r) : QDialog(parent) {
    setObjectName(QStringLiteral("PrintDialog"));
    setWindowTitle(r.caption.isEmpty() ? QStringLiteral("Imprimir") : r.caption);
    auto* form = new QFormLayout(this);
    m_printer = new QComboBox(this);
    m_printer->setObjectName(QStringLiteral("cmbPrinter"));
    m_printer->addItems(r.printers.isEmpty() ? QPrinterInfo::availablePrinterNames() : r.printers);
    if (m_printer->count() == 0)
      m_printer->setPlaceholderText(QStringLiteral("(nenhuma impressora instalada)"));
    else
      m_printer->setCurrentText(QPrinterInfo::defaultPrinterName());
    form->addRow(QStringLiteral("&Impressora:"), m_printer);

    m_all = new QRadioButton(QStringLiteral("&Todas"), this);
    m_all->setObjectName(QStringLiteral("rbAll"));
    m_range = new QRadioButton(QStringLiteral("&Páginas"), this);
    m_range->setObjectName(QStringLiteral("rbPages"));
    m_all->setChecked(true);
    m_range->setEnabled(r.allowPageRange);
    m_from = new QSpinBox(this);
    m_from->setObjectName(QStringLiteral("edtFrom"));
    m_to = new QSpinBox(this);
    m_to->setObjectName(QStringLiteral("edtTo"));
    for (QSpinBox* box : {m_from, m_to})
      box->setRange(std::max(1, r.minPage), std::max({1, r.minPage, r.maxPage}));
    m_to->setValue(m_to->maximum());
    auto* pages = new QHBoxLayout;
    pages->addWidget(m_all);
    pages->addWidget(m_range);
    pages->addWidget(m_from);
    pages->addWidget(buddyLabel(QStringLiteral("&até"), m_to));
    pages->addWidget(m_to);
    form->addRow(buddyLabel(QStringLiteral("I&ntervalo:"), m_all), pages);

    m_toFile = new QCheckBox(QStringLiteral("Imprimir e&m arquivo"), this);
    m_toFile->setObjectName(QStringLiteral("chkPrintToFile"));
    m_toFile->setEnabled(r.allowPrintToFile);
    m_toFile->setChecked(r.allowPrintToFile && m_printer->count() == 0);
    form->addRow(m_toFile);
    m_file = new QLineEdit(QDir::toNativeSeparators(proposedFile(r.value)), this);
    m_file->setObjectName(QStringLiteral("edtFileName"));
    auto* browse = new QToolButton(this);
    browse->setObjectName(QStringLiteral("B_Procurar"));
    browse->setText(QStringLiteral("..."));
    browse->setToolTip(QStringLiteral("Escolher o arquivo"));
    connect(browse, &QToolButton::clicked, this, [this] { chooseFile(); });
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(browse);
    form->addRow(buddyLabel(QStringLiteral("A&rquivo:"), m_file), fileRow);
    m_format = new QComboBox(this);
    m_format->setObjectName(QStringLiteral("cmbFileFormat"));
    const QString defaultFormat =
        r.defaultFileFormat.isEmpty() ? QStringLiteral("PDF") : r.defaultFileFormat;
    m_format->addItems(r.fileFormats.isEmpty() ? QStringList{defaultFormat} : r.fileFormats);
    m_format->setCurrentIndex(std::max(0, int(m_format->findText(defaultFormat))));
    // The name proposed brings its format: the one its extension tells, else the one the same
    // name was printed in last. A name of a format this print does not write gets the
    // extension of the one it does.
    const QString named = formatOfName(m_file->text());
    if (!selectFormat(named)) {
      const QString suffix = suffixOfFormat(m_format->currentText());
      if (!named.isEmpty() && !suffix.isEmpty()) {
        const QFileInfo f(fileName());
        m_file->setText(QDir::toNativeSeparators(
            QDir(f.path()).filePath(f.completeBaseName() + u'.' + suffix)));
      } else if (fileName() == lastPrint().file) {
        selectFormat(lastPrint().format);
      }
    }
    form->addRow(QStringLiteral("&Formato:"), m_format);
    m_browse = browse;

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("Buttons"));
    buttons->button(QDialogButtonBox::Ok)->setText(buttonText(mbOK));
    buttons->button(QDialogButtonBox::Cancel)->setText(QString(buttonText(mbCancel)).remove(u'&'));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    // The name's extension chooses the format, when it is one offered.
    connect(m_file, &QLineEdit::textChanged, this,
            [this](const QString& name) { selectFormat(formatOfName(name)); });
    connect(m_toFile, &QCheckBox::toggled, this, [this] { updateState(); });
    connect(m_range, &QRadioButton::toggled, this, [this] { updateState(); });
    updateState();
  }

  // OK stays in the dialog, with the reason, when there is nowhere to print.
  void accept() override {
    if (m_range->isEnabled() && m_range->isChecked() && !pagesExist()) return;
    if (!toFile()) {
      if (m_printer->currentText().isEmpty()) {
        tell(m_printer->count() == 0
                 ? QStringLiteral("Nenhuma impressora instalada: marque \"Imprimir em arquivo\" "
                                  "para gerar o arquivo.")
                 : QStringLiteral("Escolha a impressora."));
        return;
      }
    } else {
      QString name = fileName();
      if (name.isEmpty()) {
        tell(QStringLiteral("Informe o nome do arquivo."));
        return;
      }
      // A name typed without an extension gets the format's, as saving adds ".pdf"; a device
      // (a printer port) is written under its own name.
      // What the name holds, read by its bytes: Qt would read one that is no UTF-8 as another.
      const QFileInfo typed(name);
      const QString suffix = suffixOfFormat(m_format->currentText());
      const NativeFileKind held = KindOfNativeFile(name);
      if (typed.suffix().isEmpty() && !suffix.isEmpty() &&
          (held == NativeFileKind::Missing || held == NativeFileKind::Ordinary)) {
        name += u'.' + suffix;
        m_file->setText(QDir::toNativeSeparators(name));
      }
      // Every report proposes the same default name: a file printed earlier is replaced only
      // when the user says so, as desktop print dialogs ask.
      const QFileInfo file(name);
      const NativeFileKind kind = KindOfNativeFile(name);
      if (kind == NativeFileKind::Folder) {
        tell(QStringLiteral("\"%1\" é uma pasta: informe o nome do arquivo.")
                 .arg(QDir::toNativeSeparators(name)));
        return;
      }
      // A ".prn" holding a PDF would be sent to the printer as garbage.
      const QString named = formatOfName(name);
      if (!named.isEmpty() && named.compare(m_format->currentText(), Qt::CaseInsensitive) != 0) {
        tell(QStringLiteral("O nome \"%1\" é de um arquivo %2, mas o formato escolhido é %3: "
                            "mude a extensão do nome ou o formato.")
                 .arg(file.fileName(), named, m_format->currentText()));
        return;
      }
      if (!confirmReplace(name, builtInDialogs())) return;
      const QString folder = FolderOfFile(name);
      // A name where Qt put U+FFFD for a byte it could not read names another folder: none is
      // made, and the write refuses the name.
      if (!folder.contains(QChar::ReplacementCharacter) && !MakeNativeFolders(folder)) {
        tell(QStringLiteral("Não foi possível criar a pasta \"%1\".")
                 .arg(FileNameForDisplay(QDir::toNativeSeparators(folder))));
        return;
      }
      if (kind == NativeFileKind::Missing || kind == NativeFileKind::Ordinary)
        lastPrint() = {AbsoluteFileName(name), m_format->currentText()};
    }
    QDialog::accept();
  }

  DialogAnswer answer() const {
    DialogAnswer a;
    a.result = mrOk;
    a.printToFile = toFile();
    a.printer = m_printer->currentText();
    a.allPages = !(m_range->isEnabled() && m_range->isChecked());
    a.fromPage = a.allPages ? 0 : m_from->value();
    a.toPage = a.allPages ? 0 : m_to->value();
    a.value = a.printToFile ? fileName() : QString();
    a.fileFormat = m_format->currentText();
    return a;
  }

 private:
  bool toFile() const { return m_toFile->isEnabled() && m_toFile->isChecked(); }
  QString fileName() const { return QDir::fromNativeSeparators(m_file->text().trimmed()); }

  // Pages that are not there are refused here: a range from a later page to an earlier one
  // would print nothing, a box left empty the number it held before. The boxes take no page
  // past the last.
  bool pagesExist() {
    for (QSpinBox* box : {m_from, m_to})
      if (!box->hasAcceptableInput()) {
        tell(QStringLiteral("Informe as páginas a imprimir, de %1 a %2.")
                 .arg(box->minimum())
                 .arg(box->maximum()));
        box->setFocus();
        return false;
      }
    if (m_from->value() > m_to->value()) {
      tell(QStringLiteral("A página inicial (%1) é maior que a final (%2): informe as páginas "
                          "em ordem.")
               .arg(m_from->value())
               .arg(m_to->value()));
      m_from->setFocus();
      return false;
    }
    return true;
  }

  bool selectFormat(const QString& format) {
    const int i = format.isEmpty() ? -1 : int(m_format->findText(format, Qt::MatchFixedString));
    if (i >= 0) m_format->setCurrentIndex(i);
    return i >= 0;
  }

  void updateState() {
    m_file->setEnabled(toFile());
    m_browse->setEnabled(toFile());
    m_format->setEnabled(toFile());
    m_from->setEnabled(m_range->isChecked());
    m_to->setEnabled(m_range->isChecked());
  }

  void chooseFile() {
    DialogRequest r;
    r.kind = DialogRequest::SaveFile;
    r.caption = QStringLiteral("Imprimir em arquivo");
    r.filter = QStringLiteral("PDF (*.pdf)|*.pdf");
    r.value = fileName();
    const DialogAnswer a = builtInDialogs().ask(r);
    if (a.result != mrOk) return;
    QString chosen = a.value;
    if (QFileInfo(chosen).suffix().isEmpty()) chosen += QStringLiteral(".pdf");
    m_file->setText(QDir::toNativeSeparators(chosen));
  }

  QComboBox* m_printer;
  QRadioButton* m_all;
  QRadioButton* m_range;
  QSpinBox* m_from;
  QSpinBox* m_to;
  QCheckBox* m_toFile;
  QLineEdit* m_file;
  QToolButton* m_browse;
  QComboBox* m_format;
};

}  // namespace

DialogAnswer showPrintDialog(QWidget* parent, const DialogRequest& r) {
  PrintDialog dlg(parent, r);
  if (dlg.exec() != QDialog::Accepted) return {};
  return dlg.answer();
}

}  // namespace vcl
