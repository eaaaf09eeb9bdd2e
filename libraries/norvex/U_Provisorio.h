#pragma once

#include "core/C_Single_Form5.h"
#include "vcl/StdCtrls.h"

// Stands in for the commission report form until it is built: a single-record form with a
// field, a memo and an action that provokes a server error, so the core's life cycle, keys
// and error handler can be seen working from the host.
class TF_Provisorio : public TF_Single_Form5 {
 public:
  explicit TF_Provisorio(QWidget* AOwner);
  QString ClassName() const override { return QStringLiteral("TF_Provisorio"); }

  TSpeedButton* B_ErroServidor;
  TLabel* lblAgente;
  TEdit* edtRep;
  TLabel* lblEquipe;
  TMemo* mmEquipe;
  TEdit* edtDataFatIni;

  void B_ErroServidorClick(TObject* Sender);
};
