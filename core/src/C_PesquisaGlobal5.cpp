#include "core/C_PesquisaGlobal5.h"

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* AOwner) : TForm(AOwner) {
  setObjectName(QStringLiteral("F_PesquisaGlobal5"));
  SetCaption(QStringLiteral("Pesquisa "));
}
