#pragma once

#include <QObject>

#include <memory>

#include "db/TDataSource.h"
#include "report/DbPipeline.h"
#include "report/Report.h"

// What both page frames of the grid listings stand on: the report, the data source of its rows
// and the pipeline between them, on A4 with 10 mm margins, printable to a file.
class TMolduraListagem : public QObject {
 public:
  TMolduraListagem(QObject* AOwner, const QString& nome);
  ~TMolduraListagem() override;

  report::Report& QuickRep() { return *m_report; }
  // The rows the report prints (none: nothing to print).
  void SetDataSet(TDataSet* dataSet);
  TDataSet* DataSet() const { return DS_Relatorio->DataSet(); }
  report::DbPipeline& Pipeline() { return *m_pipeline; }

 protected:
  // The pack's own preview, maximized with the whole page in view.
  void MostraPreview();

  TDataSource* DS_Relatorio;

 private:
  std::unique_ptr<report::Report> m_report;
  std::unique_ptr<report::DbPipeline> m_pipeline;
};

// The company's logo into a listing's image: once (its tag becomes 1), never raising.
void CarregaLogotipo(report::Image& imagem);
