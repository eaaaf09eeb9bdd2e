#pragma once

#include "report/Output.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace report {

// The layer's own print dialog: printer, pages, copies, or a file (PDF by default).
class PrintDialog : public QDialog {
  Q_OBJECT

 public:
  PrintDialog(const PrintOptions& options, QWidget* parent);
  // The choices as they stand in the controls.
  PrintOptions options() const;

 private:
  void updateState();

  PrintOptions m_options;
  QComboBox* m_printer;
  QRadioButton* m_all;
  QRadioButton* m_range;
  QSpinBox* m_from;
  QSpinBox* m_to;
  QSpinBox* m_copies;
  QCheckBox* m_toFile;
  QComboBox* m_format;
  QLineEdit* m_fileName;
};

}  // namespace report
