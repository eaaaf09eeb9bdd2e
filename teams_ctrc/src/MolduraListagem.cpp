/*
 * Sets up the frame of a listing report: an A4 page with 10 mm margins. The report reads through
 * the pipeline and the pipeline through DS_Relatorio, so SetDataSet has to come before
 * MostraPreview for the rows to show.
 */
#include "teams_ctrc/MolduraListagem.h"

#include "core/U_ZELTA.h"

void CarregaLogotipo(report::Image& imagem) {
  if (!imagem.visible() || imagem.tag() != 0) return;
  // Marked before loading, so a logo that fails is left blank and not tried again at the next
  // call.
  imagem.setTag(1);
  try {
    imagem.setPicture(LogotipoEmpresa());
  } catch (...) {
    imagem.clearPicture();
  }
}

TMolduraListagem::TMolduraListagem(QObject* AOwner, const QString& nome)
    : QObject(AOwner), m_report(std::make_unique<report::Report>(nome)) {
  setObjectName(nome);
  DS_Relatorio = new TDataSource(this);
  m_pipeline = std::make_unique<report::DbPipeline>(DS_Relatorio);
  report::Report& r = *m_report;
  r.pageSetup().setPaper(QPageSize::A4);
  r.pageSetup().setMarginsMm(10, 10, 10, 10);
  r.setPipeline(m_pipeline.get());
  r.setAllowPrintToFile(true);
}

TMolduraListagem::~TMolduraListagem() = default;

void TMolduraListagem::SetDataSet(TDataSet* dataSet) {
  DS_Relatorio->SetDataSet(dataSet);
}

void TMolduraListagem::MostraPreview() {
  m_report->setDeviceType(report::DeviceType::Screen);
  m_report->preview();
}
