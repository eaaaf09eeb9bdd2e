#pragma once

#include "db/TDataSource.h"
#include "db/TQuery.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"

// What every look-up dialog is built on: the caption "Pesquisa ", a read-only query on
// "Data_Base" with its data source, and the forms' toolbar strip with "&OK" and "&Cancela". Dialogs
// add their filter row and grid below the toolbar.
class TF_PesquisaBase : public TForm {
 public:
  TF_PesquisaBase(QWidget* AOwner, const QString& nome);

  TQuery* Query;
  TDataSource* DataSource1;
  TPanel* Panel_ToolBar;
  TPanel* Panel_TopToolBar;
  TToolBar* ToolBar1;
  TSpeedButton* B_OK;
  TSpeedButton* B_Cancela;
};
