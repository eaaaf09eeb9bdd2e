#include "teams_ctrc/U_Relatorio_Default5.h"

TF_Relatorio_Default5::TF_Relatorio_Default5(QObject* AOwner)
    : TMolduraListagem(AOwner, QStringLiteral("F_Relatorio_Default5")) {
  report::Report& r = QuickRep();
  r.setReportTitle(QStringLiteral("Visualização"));
  r.setPrintIfEmpty(true);

  QRBand2 = &r.pageHeader();
  QRBand2->setName(QStringLiteral("QRBand2"));
  QRBand2->setHeight(56);
  QRBand4 = &r.pageFooter();
  QRBand4->setName(QStringLiteral("QRBand4"));
  QRBand4->setHeight(33);

  QRLabel4 = &QRBand4->add<report::Label>(QStringLiteral("QRLabel4"));
  QRLabel4->setBounds(0, 8, 189, 17);
  QRLabel4->setCaption(QStringLiteral(" ZELTA - Sistemas Corporativos"));
  QRLabel4->setAlignToBand(true);
  QRLabel5 = &QRBand4->add<report::Label>(QStringLiteral("QRLabel5"));
  QRLabel5->setBounds(388, 8, 56, 17);
  QRLabel5->setCaption(QStringLiteral("Emissão:"));
  QRSysData1 = &QRBand4->add<report::SystemVariable>(QStringLiteral("QRSysData1"));
  QRSysData1->setBounds(446, 8, 68, 17);
  QRSysData1->setType(report::SystemVariable::Type::PrintDateTime);
  QRLabel6 = &QRBand4->add<report::Label>(QStringLiteral("QRLabel6"));
  QRLabel6->setBounds(624, 8, 45, 17);
  QRLabel6->setCaption(QStringLiteral("Página:"));
  QRSysData2 = &QRBand4->add<report::SystemVariable>(QStringLiteral("QRSysData2"));
  QRSysData2->setBounds(672, 8, 46, 17);
  QRSysData2->setType(report::SystemVariable::Type::PageNumber);
  QRSysData2->setAlignment(Qt::AlignRight | Qt::AlignTop);
  QRSysData2->setAlignToBand(true);

  QRLabel1 = &QRBand2->add<report::Label>(QStringLiteral("QRLabel1"));
  QRLabel1->setBounds(561, 26, 157, 23);
  QRLabel1->setCaption(QStringLiteral("Título do Relatório"));
  QRLabel1->setAlignment(Qt::AlignRight | Qt::AlignTop);
  QRLabel1->setAlignToBand(true);
  QRLabel1->font() = {QStringLiteral("Arial"), 14};
  QRImage1 = &QRBand2->add<report::Image>(QStringLiteral("QRImage1"));
  QRImage1->setBounds(4, 2, 145, 47);
  QRImage1->setStretch(true);
  QRShape2 = &QRBand2->add<report::Shape>(QStringLiteral("QRShape2"));
  QRShape2->setBounds(0, 49, 718, 5);
  QRShape2->setType(report::Shape::Type::HorLine);
  ShapeRodape = &QRBand4->add<report::Shape>(QStringLiteral("ShapeRodape"));
  ShapeRodape->setBounds(0, 4, 718, 3);
  ShapeRodape->setType(report::Shape::Type::HorLine);

  r.setBeforePrint([this] { QuickRepBeforePrint(); });
  QRBand2->setBeforePrint([this](report::Band&, bool&) { QRBand2BeforePrint(); });
}

void TF_Relatorio_Default5::QuickRepBeforePrint() {
  CarregaLogotipo(*QRImage1);
}

void TF_Relatorio_Default5::QRBand2BeforePrint() {
  CarregaLogotipo(*QRImage1);
}

void TF_Relatorio_Default5::Preview() {
  MostraPreview();
}
