#include "core/C_Global_Form5.h"

TF_Global_Form5::TF_Global_Form5(QWidget* AOwner) : TForm(AOwner) {
  setObjectName(QStringLiteral("F_Global_Form5"));
  SetCaption(QStringLiteral("<Inserir um Título>"));
  SetBorderStyle(bsSingle);
  SetClientSize(398, 210);
  Position = poScreenCenter;

  Panel_ToolBar = new TPanel(this, QStringLiteral("Panel_ToolBar"));
  Panel_ToolBar->SetAlign(alTop);
  Panel_ToolBar->SetHeight(37);
  Panel_ToolBar->SetColor(Qt::white);
  Panel_ToolBar->SetBevelOuter(bvNone);

  Panel_TopToolBar = new TPanel(Panel_ToolBar, QStringLiteral("Panel_TopToolBar"));
  Panel_TopToolBar->SetAlign(alTop);
  Panel_TopToolBar->SetHeight(5);
  Panel_TopToolBar->SetColor(Qt::white);
  Panel_TopToolBar->SetBevelOuter(bvNone);

  ToolBar1 = new TToolBar(Panel_ToolBar, QStringLiteral("ToolBar1"));
  ToolBar1->SetAlign(alTop);
  ToolBar1->SetHeight(30);
  ToolBar1->SetColor(Qt::white);
  ToolBar1->ButtonWidth = 70;
  ToolBar1->ButtonHeight = 26;

  Panel_Separator_1 = new TPanel(ToolBar1, QStringLiteral("Panel_Separator_1"));
  Panel_Separator_1->SetBounds(0, 0, 1, 26);
  Panel_Separator_1->SetColor(Qt::white);
  Panel_Separator_1->SetBevelOuter(bvNone);

  Bevel_Panel = new TBevel(Panel_ToolBar, QStringLiteral("Bevel_Panel"), bsBottomLine);
  Bevel_Panel->SetAlign(alBottom);
  Bevel_Panel->SetHeight(3);

  ToolBar1->layoutButtons();
}

TSpeedButton* BotaoBarra(TToolBar* barra, const QString& nome, const QString& caption,
                         const QString& hint) {
  auto* b = new TSpeedButton(barra, nome, caption);
  b->SetHint(hint);
  b->SetBounds(0, 0, 65, 26);
  b->SetFlat(true);
  b->SetLayout(blGlyphTop);
  b->SetFontColor(QColor(0, 0, 128));
  b->SetFontBold(true);
  return b;
}
