#include "core/U_RelatorioExportar.h"

#include "core/C_Print_Form5.h"
#include "vcl/Dialogs.h"

QPointer<TF_RelatorioExportar> F_RelatorioExportar;
QPointer<TF_Print_Form5> F_Print_Form5;

TF_RelatorioExportar::TF_RelatorioExportar(QWidget* AOwner) : TF_Consult_Form5(AOwner) {
  setObjectName(QStringLiteral("F_RelatorioExportar"));
  SetCaption(QStringLiteral("Exportar"));
  SetClientSize(420, 130);
  // Alt+S is "&Sair"'s: two buttons on one key reach neither.
  B_Localiza->SetCaption(QStringLiteral("Sa&lvar"));
  B_Localiza->SetHint(QStringLiteral("Salvar"));
  b_detalhe->SetVisible(false);
  b_imprime->SetVisible(false);
  ToolBar1->layoutButtons();

  lblFormato = new TLabel(this, QStringLiteral("lblFormato"), QStringLiteral("Formato"));
  lblFormato->SetBounds(12, 54, 60, 17);
  cxComboFormaExportar =
      new TComboBox(this, QStringLiteral("cxComboFormaExportar"), csDropDownList);
  cxComboFormaExportar->SetBounds(80, 51, 120, 21);
  cxComboFormaExportar->SetItems({QStringLiteral("Excel"), QStringLiteral("PDF")});
  lblCaminho = new TLabel(this, QStringLiteral("lblCaminho"), QStringLiteral("Caminho"));
  lblCaminho->SetBounds(12, 84, 60, 17);
  caminho = new TEdit(this, QStringLiteral("caminho"));
  caminho->SetBounds(80, 81, 300, 21);
  b_arquivo = new TSpeedButton(this, QStringLiteral("b_arquivo"), QStringLiteral("..."));
  b_arquivo->SetBounds(384, 81, 23, 21);
  SaveDialog1.DefaultExt = QStringLiteral("xlsx");

  b_arquivo->OnClick = [this](TObject* Sender) { b_arquivoClick(Sender); };
  OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
  OnDestroy = [this](TObject* Sender) { FormDestroy(Sender); };
  OnShow = [this](TObject* Sender) { FormShow(Sender); };
}

TF_RelatorioExportar::~TF_RelatorioExportar() = default;

void TF_RelatorioExportar::FormCreate(TObject* Sender) {
  TF_Single_Form5::FormCreate(Sender);
  TF_Print_Form5* base = nullptr;
  Application->CreateForm(base);
  F_Print_Form5 = base;
}

void TF_RelatorioExportar::FormDestroy(TObject*) {
  if (F_Print_Form5) F_Print_Form5->Release();
}

void TF_RelatorioExportar::FormShow(TObject*) {
  cxComboFormaExportar->SetItemIndex(0);
}

void TF_RelatorioExportar::b_arquivoClick(TObject*) {
  if (SaveDialog1.Execute()) caminho->SetText(SaveDialog1.FileName);
}

void TF_RelatorioExportar::B_LocalizaClick(TObject* Sender) {
  TF_Consult_Form5::B_LocalizaClick(Sender);
  if (caminho->Text().isEmpty()) {
    MessageDlg(QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, "
                              "verifique!"),
               mtInformation, {mbOK});
    caminho->SetFocus();
    return;
  }
  if (cxComboFormaExportar->Text() == QLatin1String("PDF"))
    F_Print_Form5->exportar_pdf(ppRelatorio, caminho->Text() + QStringLiteral(".pdf"));
  else
    F_Print_Form5->exportar_excel2(Q_Registro, caminho->Text());
}
