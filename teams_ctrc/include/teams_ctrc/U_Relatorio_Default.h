#pragma once

#include "teams_ctrc/MolduraListagem.h"

// Page frame of the grid listings: A4 portrait, 10 mm margins, a header with the company's
// logo and the title, a footer with the issue date and time and the page number.
class TF_Relatorio_Default : public TMolduraListagem {
 public:
  explicit TF_Relatorio_Default(QObject* AOwner);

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
};
