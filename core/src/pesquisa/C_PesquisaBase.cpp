#include "core/C_PesquisaBase.h"

#include "core/C_Global_Form5.h"

TF_PesquisaBase::TF_PesquisaBase(QWidget* AOwner, const QString& nome) : TForm(AOwner) {
  setObjectName(nome);
  SetCaption(QStringLiteral("Pesquisa "));
  SetBorderStyle(bsSizeable);
  SetClientSize(560, 380);
  KeyPreview = true;

  Query = new TQuery(this);
  Query->setObjectName(QStringLiteral("Query"));
  Query->SetDatabaseName(QStringLiteral("Data_Base"));
  Query->SetReadOnly(true);
  DataSource1 = new TDataSource(this);
  DataSource1->setObjectName(QStringLiteral("DataSource1"));
  DataSource1->SetDataSet(Query);

  MontaBarraFerramentas(this, Panel_ToolBar, Panel_TopToolBar, ToolBar1);
  ToolBar1->ButtonWidth = 70;
  ToolBar1->ButtonHeight = kAlturaBotaoBarra;
  B_OK = BotaoBarra(ToolBar1, QStringLiteral("B_OK"), QStringLiteral("&OK"), QString());
  B_Cancela =
      BotaoBarra(ToolBar1, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"), QString());
}
