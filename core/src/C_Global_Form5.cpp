#include "core/C_Global_Form5.h"

TF_Global_Form5::TF_Global_Form5(QWidget* AOwner) : TForm(AOwner) {
  setObjectName(QStringLiteral("F_Global_Form5"));
  SetCaption(QStringLiteral("<Inserir um Título>"));
  SetBorderStyle(bsSingle);
  SetClientSize(398, 210);
  Position = poScreenCenter;

  MontaBarraFerramentas(this, Panel_ToolBar, Panel_TopToolBar, ToolBar1);
  ToolBar1->ButtonWidth = 70;
  ToolBar1->ButtonHeight = kAlturaBotaoBarra;

  Panel_Separator_1 = new TPanel(ToolBar1, QStringLiteral("Panel_Separator_1"));
  Panel_Separator_1->SetBounds(0, 0, 1, kAlturaBotaoBarra);
  Panel_Separator_1->SetColor(Qt::white);
  Panel_Separator_1->SetBevelOuter(bvNone);

  Bevel_Panel = new TBevel(Panel_ToolBar, QStringLiteral("Bevel_Panel"), bsBottomLine);
  Bevel_Panel->SetAlign(alBottom);
  Bevel_Panel->SetHeight(3);

  ToolBar1->layoutButtons();
}

void MontaBarraFerramentas(QWidget* dono, TPanel*& painel, TPanel*& topo, TToolBar*& barra) {
  const auto branco = [](TPanel* p, int altura) {
    p->SetAlign(alTop);
    p->SetHeight(altura);
    p->SetColor(Qt::white);
    p->SetBevelOuter(bvNone);
  };
  painel = new TPanel(dono, QStringLiteral("Panel_ToolBar"));
  branco(painel, 37);
  topo = new TPanel(painel, QStringLiteral("Panel_TopToolBar"));
  branco(topo, 5);
  barra = new TToolBar(painel, QStringLiteral("ToolBar1"));
  barra->SetAlign(alTop);
  barra->SetHeight(30);
  barra->SetColor(Qt::white);
}

TSpeedButton* BotaoBarra(QWidget* pai, const QString& nome, const QString& caption,
                         const QString& hint, TEstiloBotao estilo, int largura) {
  auto* b = new TSpeedButton(pai, nome, caption);
  b->SetHint(hint);
  b->SetBounds(0, 0, largura, kAlturaBotaoBarra);
  b->SetFlat(true);
  if (estilo == TEstiloBotao::Barra) b->SetLayout(blGlyphTop);
  if (estilo != TEstiloBotao::Simples) {
    b->SetFontColor(QColor(kMarinho));
    b->SetFontBold(true);
  }
  return b;
}

void LigaMenusBotoes(std::initializer_list<MenuBotao> ligacoes) {
  for (const MenuBotao& m : ligacoes) {
    TSpeedButton* b = m.botao;
    m.item->OnClick = [b](TObject*) {
      if (b->Enabled()) b->Click();
    };
  }
}
