#include "teams_ctrc/U_Relatorio_Default.h"

TF_Relatorio_Default::TF_Relatorio_Default(QObject* AOwner)
    : TMolduraListagem(AOwner, QStringLiteral("F_Relatorio_Default")) {
  report::Report& r = QuickRep();
  r.setPrintFirstPageHeader(true);
  r.setPrintLastPageFooter(true);
  r.setPrintIfEmpty(false);

  QRBand2 = &r.pageHeader();
  QRBand2->setName(QStringLiteral("QRBand2"));
  QRBand2->setHeight(56);
  QRImage1 = &QRBand2->add<report::Image>(QStringLiteral("QRImage1"));
  QRImage1->setBounds(2, 2, 146, 47);
  QRImage1->setStretch(true);
  QRLabel1 = &QRBand2->add<report::Label>(QStringLiteral("QRLabel1"));
  QRLabel1->setBounds(565, 20, 153, 24);
  QRLabel1->setCaption(QStringLiteral("Título do Relatório"));
  QRLabel1->setAlignment(Qt::AlignRight | Qt::AlignTop);
  QRLabel1->setAlignToBand(true);
  QRLabel1->setAutoSize(true);
  QRLabel1->font() = {QStringLiteral("Tahoma"), 14};
  QRShape1 = &QRBand2->add<report::Shape>(QStringLiteral("QRShape1"));
  QRShape1->setBounds(-3, 49, 746, 5);
  QRShape1->setType(report::Shape::Type::HorLine);

  QRBand4 = &r.pageFooter();
  QRBand4->setName(QStringLiteral("QRBand4"));
  QRBand4->setHeight(34);
  QRShape2 = &QRBand4->add<report::Shape>(QStringLiteral("QRShape2"));
  QRShape2->setBounds(-5, -1, 746, 5);
  QRShape2->setType(report::Shape::Type::HorLine);
  QRLabel4 = &QRBand4->add<report::Label>(QStringLiteral("QRLabel4"));
  QRLabel4->setBounds(2, 4, 185, 17);
  QRLabel4->setCaption(QStringLiteral("ZELTA - Sistemas Corporativos"));
  QRLabel5 = &QRBand4->add<report::Label>(QStringLiteral("QRLabel5"));
  QRLabel5->setBounds(425, 4, 56, 17);
  QRLabel5->setCaption(QStringLiteral("Emissão:"));
  QRSysData1 = &QRBand4->add<report::SystemVariable>(QStringLiteral("QRSysData1"));
  QRSysData1->setBounds(484, 4, 120, 17);
  QRSysData1->setType(report::SystemVariable::Type::PrintDateTime);
  QRLabel6 = &QRBand4->add<report::Label>(QStringLiteral("QRLabel6"));
  QRLabel6->setBounds(632, 4, 45, 17);
  QRLabel6->setCaption(QStringLiteral("Página:"));
  QRSysData2 = &QRBand4->add<report::SystemVariable>(QStringLiteral("QRSysData2"));
  QRSysData2->setBounds(688, 4, 30, 17);
  QRSysData2->setType(report::SystemVariable::Type::PageNumber);
  QRSysData2->setAlignment(Qt::AlignRight | Qt::AlignTop);
  QRSysData2->setAlignToBand(true);

  r.setBeforePrint([this] { F_Relatorio_DefaultBeforePrint(); });
}

void TF_Relatorio_Default::F_Relatorio_DefaultBeforePrint() {
  CarregaLogotipo(*QRImage1);
}

void TF_Relatorio_Default::Preview() {
  // The pack's own preview (maximized, at a zoom the rows read at); its print goes to the printer
  // or, through the print dialog, to a PDF file, which takes the listing's title as its own.
  if (QuickRep().reportTitle().isEmpty()) QuickRep().setReportTitle(QRLabel1->caption());
  MostraPreview();
}
