#pragma once

#include <QRgb>

#include <initializer_list>

#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"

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

// The forms' navy: the buttons' and highlighted labels' captions, the error box's frame.
inline constexpr QRgb kMarinho = qRgb(0, 0, 128);

// The forms' toolbar button size.
inline constexpr int kLarguraBotaoBarra = 65;
inline constexpr int kAlturaBotaoBarra = 26;

// A button's look: the toolbars' (glyph above a navy bold caption), a navy bold caption alone
// (the filter dialog's and the detail lists' buttons), or a plain caption (the preview's).
enum class TEstiloBotao { Barra, Texto, Simples };

// A flat button in one of the forms' looks, at the top left of its parent, kLarguraBotaoBarra
// (or `largura`) by kAlturaBotaoBarra.
TSpeedButton* BotaoBarra(QWidget* pai, const QString& nome, const QString& caption,
                         const QString& hint, TEstiloBotao estilo = TEstiloBotao::Barra,
                         int largura = kLarguraBotaoBarra);

// A menu item and the toolbar button it stands for.
struct MenuBotao {
  TMenuItem* item;
  TSpeedButton* botao;
};
// Each item clicks its button, and only while the button is enabled: a menu shortcut does what
// the button does and never what the user's rights have disabled.
void LigaMenusBotoes(std::initializer_list<MenuBotao> ligacoes);
