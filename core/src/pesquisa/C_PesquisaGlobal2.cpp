/*
 * Sets up the shared filter form TF_PesquisaFiltro with its own list of nine operators and the
 * four flags off. Open passes its arguments to the base Abre with an empty order field.
 */
#include "core/C_PesquisaGlobal2.h"

// This list starts with "Contendo", while OperadoresPesquisa5 starts with "Iniciado", so an
// operator's position cannot be carried from one form to the other.
TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* AOwner)
    : TF_PesquisaFiltro(AOwner, {QStringLiteral("F_PesquisaGlobal2"),
                                 {QStringLiteral("Contendo"), QStringLiteral("Iniciado"),
                                  QStringLiteral("Finalizado"), QStringLiteral("="),
                                  QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"),
                                  QStringLiteral(">="), QStringLiteral("<>")},
                                 false,
                                 false,
                                 false,
                                 false}),
      B_Pesquisa(BotaoBusca),
      Pesquisar1(ItemBusca) {
  OnShow = [this](TObject* s) { FormShow(s); };
}

Variant TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField,
                                 int DefaultOperator, pgStyle Style) {
  return Abre(SQL, ResultField, DefaultField, DefaultOperator, Style, {});
}

void TF_PesquisaGlobal2::FormShow(TObject*) {
  // CanFocus is asked first, so a box that cannot take the focus is left alone.
  if (Word_Search->CanFocus()) Word_Search->SetFocus();
}
