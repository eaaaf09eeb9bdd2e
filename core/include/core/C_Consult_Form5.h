#pragma once

#include "core/C_Single_Form5.h"
#include "db/TDataSource.h"
#include "vcl/DBGrids.h"
#include "vcl/Dialogs.h"

// Consultation base form: locate, detail, print and chart buttons for descendants, and the
// title click that re-sorts a grid's query by the clicked column.
class TF_Consult_Form5 : public TF_Single_Form5 {
 public:
  explicit TF_Consult_Form5(QWidget* AOwner);
  QString ClassName() const override { return QStringLiteral("TF_Consult_Form5"); }
  bool InheritsFrom(const QString& name) const override {
    return name == QLatin1String("TF_Consult_Form5") || TF_Single_Form5::InheritsFrom(name);
  }

  TToolSeparator* ToolButton1;
  TSpeedButton* B_Localiza;
  TSpeedButton* b_detalhe;
  TSpeedButton* b_imprime;
  TSpeedButton* b_grafico;
  TPrintDialog PrintDialog1;

  // Takes the focus off the active control so its exit handling runs first.
  virtual void B_LocalizaClick(TObject* Sender);
  // For a grid's OnTitleClick: ascending order on the clicked column.
  void CliqueTitulo(TColumn* Column);
};
