#pragma once

#include <QObject>

#include <memory>

#include "db/TDataSource.h"
#include "report/DbPipeline.h"
#include "report/Report.h"

// Second page frame of the grid listings: the title "Visualização", printed also without rows.
class TF_Relatorio_Default5 : public QObject {
 public:
  explicit TF_Relatorio_Default5(QObject* AOwner);
  ~TF_Relatorio_Default5() override;

  report::Report& QuickRep() { return *m_report; }
  void SetDataSet(TDataSet* dataSet);
  TDataSet* DataSet() const { return DS_Relatorio->DataSet(); }
  report::DbPipeline& Pipeline() { return *m_pipeline; }

  report::Band* QRBand2;
  report::Band* QRBand4;
  report::Label* QRLabel4;
  report::Label* QRLabel5;
  report::SystemVariable* QRSysData1;
  report::Label* QRLabel6;
  report::SystemVariable* QRSysData2;
  report::Label* QRLabel1;
  report::Image* QRImage1;
  report::Shape* QRShape2;
  report::Shape* ShapeRodape;

  // Both load the logo; whichever runs first does it.
  void QuickRepBeforePrint();
  void QRBand2BeforePrint();
  void Preview();

 protected:
  TDataSource* DS_Relatorio;

 private:
  std::unique_ptr<report::Report> m_report;
  std::unique_ptr<report::DbPipeline> m_pipeline;
};
