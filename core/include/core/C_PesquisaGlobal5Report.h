#pragma once

#include "vcl/Forms.h"

// Placeholder of the look-up dialog: it exists with its name so the library's start-up
// creates the real sequence of objects; the dialog itself is built later.
class TF_PesquisaGlobal5Report : public TForm {
 public:
  explicit TF_PesquisaGlobal5Report(QWidget* AOwner);
  QString ClassName() const override { return QStringLiteral("TF_PesquisaGlobal5Report"); }
};
