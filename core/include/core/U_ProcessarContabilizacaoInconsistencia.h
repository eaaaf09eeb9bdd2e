#pragma once

#include <memory>

#include "core/C_Single_Form5.h"
#include "db/TDataSource.h"
#include "db/TQuery.h"
#include "report/Pipeline.h"
#include "report/Report.h"
#include "vcl/GridViews.h"
#include "vcl/StdCtrls.h"

// The accounting inconsistencies the server recorded for a failed posting, with their report.
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
 public:
  explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* AOwner);
  ~TF_ProcessarContabilizacaoInconsistencia() override;
  QString ClassName() const override {
    return QStringLiteral("TF_ProcessarContabilizacaoInconsistencia");
  }

  TToolSeparator* ToolButton1;
  TSpeedButton* B_Imprime;
  TQuery* Q_Inconsistencia;
  TDataSource* DS_Inconsistencia;
  TcxGrid* cxGrid1;
  TcxGridLevel* cxGrid1Level1;
  TcxGridDBTableView* cxGrid1DBTableView1;
  std::unique_ptr<report::Pipeline> ppInconsistencia;
  std::unique_ptr<TppReport> Relatorio;

  QString sEmpresaContabil;
  QString sPeriodoContabil;

  void FormCreate(TObject* Sender);
  void B_ImprimeClick(TObject* Sender);
  void RelatorioBeforePrint();

 private:
  void montaGrade();
  void montaRelatorio();
};
