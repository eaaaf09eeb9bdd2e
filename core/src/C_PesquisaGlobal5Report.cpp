#include "core/C_PesquisaGlobal5Report.h"

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* AOwner) : TForm(AOwner) {
  setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
  SetCaption(QStringLiteral("Pesquisa "));
}
