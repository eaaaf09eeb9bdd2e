#include "U_Provisorio.h"

#include "db/TQuery.h"

TF_Provisorio::TF_Provisorio(QWidget* AOwner) : TF_Single_Form5(AOwner) {
  setObjectName(QStringLiteral("F_RComissoesFaturamentoLiquidacao"));
  SetCaption(QStringLiteral("VEN111 - Relatório Análise Comissões Faturamento x Liquidação"));
  SetClientSize(652, 234);

  B_ErroServidor =
      new TSpeedButton(ToolBar1, QStringLiteral("B_ErroServidor"), QStringLiteral("&Erro"));
  B_ErroServidor->SetHint(QStringLiteral("Provoca um erro no servidor"));
  B_ErroServidor->SetBounds(0, 0, 65, 26);
  B_ErroServidor->SetFlat(true);
  ToolBar1->layoutButtons();

  lblAgente = new TLabel(this, QStringLiteral("lblAgente"), QStringLiteral("Agente"));
  lblAgente->SetBounds(20, 74, 105, 17);
  edtRep = new TEdit(this, QStringLiteral("edtRep"));
  edtRep->SetBounds(130, 71, 90, 21);
  lblEquipe = new TLabel(this, QStringLiteral("lblEquipe"), QStringLiteral("Equipe de Venda"));
  lblEquipe->SetBounds(20, 101, 105, 17);
  mmEquipe = new TMemo(this, QStringLiteral("mmEquipe"));
  mmEquipe->SetBounds(130, 98, 90, 45);
  edtDataFatIni = new TEdit(this, QStringLiteral("edtDataFatIni"));
  edtDataFatIni->SetBounds(130, 170, 116, 21);

  B_ErroServidor->OnClick = [this](TObject* Sender) { B_ErroServidorClick(Sender); };
}

void TF_Provisorio::B_ErroServidorClick(TObject*) {
  TQuery q;
  q.SetDatabaseName(QStringLiteral("Data_Base"));
  // A key-list row without its key: the server refuses it (ORA-01400).
  q.SQL().Add(QStringLiteral("INSERT INTO ZELTA.CLAUSULA_IN ( CHAVE ) VALUES ( NULL )"));
  q.ExecSQL();
}
