#include "core/C_PesquisaGlobal.h"

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* AOwner) : TForm(AOwner) {
  setObjectName(QStringLiteral("F_PesquisaGlobal"));
  SetCaption(QStringLiteral("Pesquisa "));
}
