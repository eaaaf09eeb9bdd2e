#pragma once

#include <QPointer>

#include "core/C_Consult_Form5.h"
#include "report/Report.h"
#include "vcl/StdCtrls.h"

class TQuery;
class TF_Print_Form5;

// Export dialog: the user picks "Excel" or "PDF" and the file; "&Salvar" runs the export of a
// plain report base form.
class TF_RelatorioExportar : public TF_Consult_Form5 {
 public:
  explicit TF_RelatorioExportar(QWidget* AOwner);
  ~TF_RelatorioExportar() override;
  QString ClassName() const override { return QStringLiteral("TF_RelatorioExportar"); }

  TQuery* Q_Registro = nullptr;
  TppReport* ppRelatorio = nullptr;
  int NumeroTotalColunas = 0;

  TLabel* lblFormato;
  TComboBox* cxComboFormaExportar;
  TLabel* lblCaminho;
  TEdit* caminho;
  TSpeedButton* b_arquivo;
  TSaveDialog SaveDialog1;

  void FormCreate(TObject* Sender);
  void FormDestroy(TObject* Sender);
  void FormShow(TObject* Sender);
  void b_arquivoClick(TObject* Sender);
  void B_LocalizaClick(TObject* Sender) override;
};

extern QPointer<TF_RelatorioExportar> F_RelatorioExportar;
extern QPointer<TF_Print_Form5> F_Print_Form5;
