#pragma once

#include "core/C_PesquisaFiltro.h"

// Look-up dialog the live forms call: the caller's SELECT wrapped, filter row, title-click
// order, initial order column; a search with one row confirms at once; ROWID stays hidden.
class TF_PesquisaGlobal5 : public TF_PesquisaFiltro {
 public:
  explicit TF_PesquisaGlobal5(QWidget* AOwner);
  QString ClassName() const override { return QStringLiteral("TF_PesquisaGlobal5"); }

  TSpeedButton* B_Localiza;
  TMenuItem* Localizar1;

  // The value of column ResultField (from 1) of the confirmed row; Null when cancelled.
  Variant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
               pgStyle Style, const QString& OrderField);
  void FormShow(TObject* Sender);
};
