#include "core/C_PesquisaGlobal2.h"

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* AOwner) : TForm(AOwner) {
  setObjectName(QStringLiteral("F_PesquisaGlobal2"));
  SetCaption(QStringLiteral("Pesquisa "));
}
