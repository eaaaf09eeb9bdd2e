#pragma once

#include <QPointer>

#include "core/NumEdit.h"
#include "report/Report.h"
#include "report/Viewer.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/PreviewZoom.h"
#include "vcl/StdCtrls.h"

// Report preview: the viewer maximised with closing, printing, paging with a page box, a zoom
// list beside the previews' zoom controls, a status line and keyboard paging.
class TF_Preview : public TForm {
 public:
  explicit TF_Preview(QWidget* AOwner);
  QString ClassName() const override { return QStringLiteral("TF_Preview"); }

  TPanel* Panel_ToolBar;
  TPanel* Panel_TopToolBar;
  TToolBar* ToolBar1;
  TSpeedButton* B_Sair;
  TSpeedButton* B_Imprime;
  TGroupBox* GB_Paginacao;
  TSpeedButton* B_Primeira;
  TSpeedButton* B_Anterior;
  TNumEdit* NumEdit1;
  TSpeedButton* B_Proxima;
  TSpeedButton* B_Ultima;
  TGroupBox* GB_Zoom;
  TComboBox* AdrockComboBox1;
  vcl::PreviewZoom* ZoomBotoes;
  TPanel* Panel_Viewer;
  TppViewer* ppViewer1;
  TLabel* L_Status;
  TPopupMenu* PopupMenu1;
  TMenuItem* Imprime1;
  TMenuItem* Iparapgina1;
  TMenuItem* Zoom1;
  TMenuItem* Sair1;

  // Attaches Report to the viewer and shows the dialog modally.
  void Execute(TppReport* Report);

  void FormShow(TObject* Sender);
  void AdrockComboBox1Change(TObject* Sender);
  void NumEdit1Enter(TObject* Sender);
  void NumEdit1Exit(TObject* Sender);
  void NumEdit1KeyDown(TObject* Sender, int& Key, TShiftState Shift);
  void ppViewer1PageChange(int page);
  void ppViewer1StatusChange(const QString& status);

  bool Executado() const { return Executed; }

 private:
  void vaiParaPaginaDoBox();
  // The zoom list shows the viewer's zoom, without applying it.
  void mostraZoom();

  bool Executed = false;
};

extern QPointer<TF_Preview> F_Preview;
