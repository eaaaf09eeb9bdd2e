#include "core/C_Consult_Form5.h"

#include "core/Pesquisa.h"
#include "db/TQuery.h"

TF_Consult_Form5::TF_Consult_Form5(QWidget* AOwner) : TF_Single_Form5(AOwner) {
  setObjectName(QStringLiteral("F_Consult_Form5"));
  SetCaption(QStringLiteral("F_Consult_Form5"));
  SetBorderStyle(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  B_Sair->SetHint(QStringLiteral("Fechar a janela"));

  ToolButton1 = new TToolSeparator(ToolBar1, QStringLiteral("ToolButton1"));
  struct Botao {
    TSpeedButton*& botao;
    const char* nome;
    QString caption;
    QString hint;
  };
  const Botao botoes[] = {
      {B_Localiza, "B_Localiza", QStringLiteral("&Localizar"),
       QStringLiteral("Localiza um registro")},
      {b_detalhe, "b_detalhe", QStringLiteral("&Detalhes"),
       QStringLiteral("Exibir detalhes do item selecionado")},
      {b_imprime, "b_imprime", QStringLiteral("&Imprime"),
       QStringLiteral("Imprimir os dados da consulta")},
      {b_grafico, "b_grafico", QStringLiteral("&Gráfico"),
       QStringLiteral("Exibir o gráfico da consulta")},
  };
  for (const Botao& b : botoes)
    b.botao = BotaoBarra(ToolBar1, QString::fromLatin1(b.nome), b.caption, b.hint);
  b_grafico->SetVisible(false);
  ToolBar1->layoutButtons();

  B_Localiza->OnClick = [this](TObject* Sender) { B_LocalizaClick(Sender); };
}

void TF_Consult_Form5::B_LocalizaClick(TObject*) {
  SetActiveControl(nullptr);
}

void TF_Consult_Form5::CliqueTitulo(TColumn* Column) {
  TCursorGuard cursor;
  // A grid on anything but a query has no statement to re-sort.
  TDBGrid* grid = Column ? Column->Grid() : nullptr;
  TDataSource* fonte = grid ? grid->DataSource() : nullptr;
  auto* q = fonte ? qobject_cast<TQuery*>(fonte->DataSet()) : nullptr;
  if (!q) return;
  QStringList linhas = q->SQL().Lines().Lines();
  pesquisa::AplicaOrdemConsulta(linhas, Column->FieldName());
  const TParams valores = q->Params();
  q->Close();
  q->SQL().Assign(TStringList(linhas));
  q->Params().AssignValues(valores);
  q->Open();
}
