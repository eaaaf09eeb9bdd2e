/*
 * Sets up the shared filter form with the OperadoresPesquisa5 list and the four flags on, and
 * hands the caller's order field on to Abre.
 */
#include "core/C_PesquisaGlobal5.h"

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* AOwner)
    : TF_PesquisaFiltro(AOwner, {QStringLiteral("F_PesquisaGlobal5"),
                                 pesquisa::OperadoresPesquisa5(), true, true, true, true}),
      B_Localiza(BotaoBusca),
      Localizar1(ItemBusca) {
  OnShow = [this](TObject* s) { FormShow(s); };
}

Variant TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField,
                                 int DefaultOperator, pgStyle Style, const QString& OrderField) {
  return Abre(SQL, ResultField, DefaultField, DefaultOperator, Style, OrderField);
}

void TF_PesquisaGlobal5::FormShow(TObject*) {
  // With Tag 1 the old text is selected, so typing replaces it; otherwise the grid gets the focus.
  if (Tag == 1) {
    Word_Search->SetFocus();
    Word_Search->SelectAll();
  } else {
    DBGrid1->SetFocus();
  }
}
