#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QSpinBox>

#include "testsupport/WhenVisible.h"

namespace testsupport {

// Answers the print dialog, once it shows, as a clerk prints to a file: `file` in `format`,
// pages `from` to `to` (`from` 0: all of them). A message the dialog shows on OK is read and
// closed; a dialog still open after it is cancelled. Set up before the call that opens it.
class PrintDialogAnswer {
 public:
  PrintDialogAnswer(const QString& file, const QString& format, int from = 0, int to = 0)
      : m_shown(QStringLiteral("PrintDialog"), [this, file, format, from, to](QWidget* w) {
          auto* d = static_cast<QDialog*>(w);
          d->findChild<QCheckBox*>(QStringLiteral("chkPrintToFile"))->setChecked(true);
          d->findChild<QLineEdit*>(QStringLiteral("edtFileName"))->setText(file);
          auto* formats = d->findChild<QComboBox*>(QStringLiteral("cmbFileFormat"));
          formats->setCurrentIndex(formats->findText(format));
          if (from > 0) {
            auto* pages = d->findChild<QRadioButton*>(QStringLiteral("rbPages"));
            pagesEnabled = pages->isEnabled();
            pages->setChecked(true);
            d->findChild<QSpinBox*>(QStringLiteral("edtFrom"))->setValue(from);
            d->findChild<QSpinBox*>(QStringLiteral("edtTo"))->setValue(to);
          }
          WhenVisible message(QStringLiteral("MessageDlg"), [this](QWidget* m) {
            told = static_cast<QMessageBox*>(m)->text();
            static_cast<QMessageBox*>(m)->buttons().constFirst()->click();
          });
          d->accept();
          stayedOpen = d->isVisible();
          if (stayedOpen) d->reject();
        }) {}

  // True once the dialog showed and was answered.
  bool operator*() const { return *m_shown; }

  QString told;               // what the message said; empty when none showed
  bool pagesEnabled = false;  // a range of pages could be chosen (asked only with one)
  bool stayedOpen = false;    // OK left the dialog open: the answer was refused

 private:
  WhenVisible m_shown;
};

}  // namespace testsupport
