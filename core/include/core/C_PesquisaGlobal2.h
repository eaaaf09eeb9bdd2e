#pragma once

#include "core/C_PesquisaFiltro.h"

// The older twin of TF_PesquisaGlobal5: no order column, its own operator order, the search
// button at the end of the filter row and never confirming by itself.
class TF_PesquisaGlobal2 : public TF_PesquisaFiltro {
 public:
  explicit TF_PesquisaGlobal2(QWidget* AOwner);
  QString ClassName() const override { return QStringLiteral("TF_PesquisaGlobal2"); }

  TSpeedButton* B_Pesquisa;
  TMenuItem* Pesquisar1;

  Variant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
               pgStyle Style);
  void FormShow(TObject* Sender);
};
