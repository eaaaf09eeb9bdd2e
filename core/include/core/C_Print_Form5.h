#pragma once

#include <QString>

#include <memory>

#include "automation/OleObject.h"
#include "core/C_Global_Form5.h"
#include "report/Report.h"
#include "vcl/Buttons.h"
#include "vcl/Dialogs.h"
#include "vcl/Translation.h"

class TQuery;
class TF_Preview;
namespace xlsx {
class Workbook;
}

// Report base form: toolbar, a guard that keeps "&Visualiza" and "&Imprime" from running twice
// at once, Enter as Tab, a translator, preview and the export operations.
class TF_Print_Form5 : public TF_Global_Form5 {
 public:
  explicit TF_Print_Form5(QWidget* AOwner);
  ~TF_Print_Form5() override;
  QString ClassName() const override { return QStringLiteral("TF_Print_Form5"); }
  bool InheritsFrom(const QString& name) const override {
    return name == QLatin1String("TF_Print_Form5") || TF_Global_Form5::InheritsFrom(name);
  }

  TSpeedButton* B_Visualiza;
  TSpeedButton* B_Imprime;
  TSpeedButton* B_Exportar;
  TSpeedButton* B_Envia;
  TSpeedButton* B_Sair;
  TPrintDialog PrintDialog1;
  TsiLang* siLang_F_Print_Form5;

  // Installs the guard: saves the descendant's click handlers, points the buttons at the
  // guarded ones. A descendant's own creation handler calls it first.
  void FormCreate(TObject* Sender);
  void VisualizaProtegido(TObject* Sender);
  void ImprimeProtegido(TObject* Sender);
  void FormKeyPress(TObject* Sender, QChar& Key);
  virtual void FormShow(TObject* Sender);
  virtual void B_VisualizaClick(TObject* Sender);
  virtual void B_ImprimeClick(TObject* Sender);
  void B_ConfiguraClick(TObject* Sender);
  void B_SairClick(TObject* Sender);
  // Shows Report in a new preview dialog, released afterwards also on failure.
  void Preview(TObject* Sender, TppReport* Report);

  // Whether a guarded action runs now.
  bool AcaoEmAndamento() const { return BotaoClicado; }

  // Export operations.
  void exportar_excel(TQuery* Q_Registro, const QString& caminho, int NumeroTotalColunas);
  void exportar_excel2(TQuery* Q_Registro, const QString& caminho);
  void exportar_pdf(TppReport* ppRelatorio, const QString& caminho);
  void exportar_relatorio(TQuery* Q_Registro, TppReport* ppRelatorio, int NumeroTotalColunas);
  void AbrePlanilha(const QString& arquivo);

 private:
  void executaProtegido(const TNotifyEvent& evento, TObject* Sender);
  void AbreExcel(const QString& arquivo);
  void AbreOpenOffice(const QString& arquivo);

  bool BotaoClicado = false;
  TNotifyEvent EventoVisualizaFilho;
  TNotifyEvent EventoImprimeFilho;

 public:
  // The form's spreadsheet component (Excel 2007 format); its workbook lives with the form.
  xlsx::Workbook& XLS();
  OleObject ExcelApp;
  OleObject OpenOffice;
  OleObject OpenDesktop;
  OleObject DocOpenOffice;

 private:
  std::unique_ptr<xlsx::Workbook> m_xls;
};

// Asks "O Arquivo informado já existe. Deseja sobrescrever o arquivo existente?" (warning, Yes
// and No) before `caminho` is replaced (vcl::confirmReplace); false when the user says No.
bool ConfirmaSobrescrever(const QString& caminho);
