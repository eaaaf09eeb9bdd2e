#pragma once

#include <QObject>

#include <memory>

#include "db/TDataSource.h"
#include "report/DbPipeline.h"
#include "report/Report.h"

// Page frame of the grid listings: A4 portrait, 10 mm margins, a header with the company's
// logo and the title, a footer with the issue date and time and the page number.
class TF_Relatorio_Default : public QObject {
 public:
  explicit TF_Relatorio_Default(QObject* AOwner);
  ~TF_Relatorio_Default() override;

  report::Report& QuickRep() { return *m_report; }
  // The rows the report prints (none: nothing to print).
  void SetDataSet(TDataSet* dataSet);
  TDataSet* DataSet() const { return DS_Relatorio->DataSet(); }
  report::DbPipeline& Pipeline() { return *m_pipeline; }

  report::Band* QRBand2;
  report::Band* QRBand4;
  report::Image* QRImage1;
  report::Label* QRLabel1;
  report::Shape* QRShape1;
  report::Shape* QRShape2;
  report::Label* QRLabel4;
  report::Label* QRLabel5;
  report::SystemVariable* QRSysData1;
  report::Label* QRLabel6;
  report::SystemVariable* QRSysData2;

  // Loads the logo once per report object.
  void F_Relatorio_DefaultBeforePrint();
  // Shows the preview, from which the user prints or saves a PDF.
  void Preview();

 protected:
  TDataSource* DS_Relatorio;

 private:
  std::unique_ptr<report::Report> m_report;
  std::unique_ptr<report::DbPipeline> m_pipeline;
};

// The company's logo into a listing's image: once (its tag becomes 1), never raising.
void CarregaLogotipo(report::Image& imagem);
