#pragma once

#include "teams_ctrc/MolduraListagem.h"

// Second page frame of the grid listings: the title "Visualização", printed also without rows.
class TF_Relatorio_Default5 : public TMolduraListagem {
 public:
  explicit TF_Relatorio_Default5(QObject* AOwner);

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
};
