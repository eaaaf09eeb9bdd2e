#pragma once

#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"

// Toolbar layout every single-record form starts from.
class TF_Global_Form5 : public TForm {
 public:
  explicit TF_Global_Form5(QWidget* AOwner);
  QString ClassName() const override { return QStringLiteral("TF_Global_Form5"); }
  bool InheritsFrom(const QString& name) const override {
    return name == QLatin1String("TF_Global_Form5") || name == QLatin1String("TForm");
  }

  TPanel* Panel_ToolBar;
  TPanel* Panel_TopToolBar;
  TToolBar* ToolBar1;
  TPanel* Panel_Separator_1;
  TBevel* Bevel_Panel;
};

// The forms' toolbar strip: a white 37-pixel panel at the top holding a 5-pixel white margin
// and the 30-pixel toolbar, created in that order.
void MontaBarraFerramentas(QWidget* dono, TPanel*& painel, TPanel*& topo, TToolBar*& barra);

// A toolbar button in the forms' common look: 65 by 26, flat, glyph above a navy bold caption.
TSpeedButton* BotaoBarra(TToolBar* barra, const QString& nome, const QString& caption,
                         const QString& hint);
