#include "report/PrintDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace report {

PrintDialog::PrintDialog(const PrintOptions& options, QWidget* parent)
    : QDialog(parent), m_options(options) {
  setObjectName(QStringLiteral("PrintDialog"));
  setWindowTitle(QStringLiteral("Imprimir"));
  auto* form = new QFormLayout;

  m_printer = new QComboBox(this);
  m_printer->setObjectName(QStringLiteral("cmbPrinter"));
  m_printer->addItems(options.printers);
  m_printer->setCurrentText(options.printerName);
  form->addRow(QStringLiteral("Impressora:"), m_printer);

  const int last = std::max(1, options.pageCount);
  m_all = new QRadioButton(QStringLiteral("Todas"), this);
  m_all->setObjectName(QStringLiteral("rbAll"));
  m_range = new QRadioButton(QStringLiteral("Páginas"), this);
  m_range->setObjectName(QStringLiteral("rbPages"));
  m_from = new QSpinBox(this);
  m_from->setObjectName(QStringLiteral("edtFrom"));
  m_from->setRange(1, last);
  m_to = new QSpinBox(this);
  m_to->setObjectName(QStringLiteral("edtTo"));
  m_to->setRange(1, last);
  const bool ranged = options.fromPage > 0;
  (ranged ? m_range : m_all)->setChecked(true);
  m_from->setValue(ranged ? options.fromPage : 1);
  m_to->setValue(options.toPage > 0 ? options.toPage : last);
  form->addRow(m_all);
  form->addRow(m_range);
  form->addRow(QStringLiteral("De:"), m_from);
  form->addRow(QStringLiteral("Até:"), m_to);

  m_copies = new QSpinBox(this);
  m_copies->setObjectName(QStringLiteral("edtCopies"));
  m_copies->setRange(1, 999);
  m_copies->setValue(std::max(1, options.copies));
  form->addRow(QStringLiteral("Cópias:"), m_copies);

  m_toFile = new QCheckBox(QStringLiteral("Imprimir em arquivo"), this);
  m_toFile->setObjectName(QStringLiteral("chkPrintToFile"));
  m_toFile->setChecked(options.printToFile);
  m_toFile->setVisible(options.allowPrintToFile);
  m_format = new QComboBox(this);
  m_format->setObjectName(QStringLiteral("cmbFileFormat"));
  m_format->addItems(options.fileFormats);
  m_format->setCurrentText(options.fileFormat);
  m_fileName = new QLineEdit(options.fileName, this);
  m_fileName->setObjectName(QStringLiteral("edtFileName"));
  form->addRow(m_toFile);
  form->addRow(QStringLiteral("Formato:"), m_format);
  form->addRow(QStringLiteral("Arquivo:"), m_fileName);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(m_toFile, &QCheckBox::toggled, this, &PrintDialog::updateState);
  connect(m_range, &QRadioButton::toggled, this, &PrintDialog::updateState);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  updateState();
}

void PrintDialog::updateState() {
  const bool toFile = m_options.allowPrintToFile && m_toFile->isChecked();
  m_printer->setEnabled(!toFile);
  m_format->setEnabled(toFile);
  m_fileName->setEnabled(toFile);
  m_from->setEnabled(m_range->isChecked());
  m_to->setEnabled(m_range->isChecked());
}

PrintOptions PrintDialog::options() const {
  PrintOptions o = m_options;
  o.printerName = m_printer->currentText();
  o.fromPage = m_range->isChecked() ? m_from->value() : 0;
  o.toPage = m_range->isChecked() ? m_to->value() : 0;
  o.copies = m_copies->value();
  o.printToFile = m_options.allowPrintToFile && m_toFile->isChecked();
  o.fileFormat = m_format->currentText();
  o.fileName = m_fileName->text();
  return o;
}

}  // namespace report
