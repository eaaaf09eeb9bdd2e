#pragma once

#include <vector>
#include "core/C_PesquisaBase.h"

#include "db/TDataSource.h"
#include "db/TQuery.h"
#include "rtl/Variant.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

// Look-up dialog on a query the caller prepares, with a text parameter WordSearch for the
// typed value. Keeps every column of the last confirmed row.
class TF_PesquisaGlobal : public TF_PesquisaBase {
 public:
  explicit TF_PesquisaGlobal(QWidget* AOwner);
  QString ClassName() const override { return QStringLiteral("TF_PesquisaGlobal"); }

  TDBGrid* DBGrid1;
  TPanel* Panel1;
  TLabel* Label1;
  TRadioButton* RadioButton1;
  TRadioButton* RadioButton2;
  TRadioButton* RadioButton3;
  TEdit* Word_Search;
  TSpeedButton* B_Pesquisa;
  TPopupMenu* PopupMenu1;  // the grid's: F3, Enter, Esc
  TMenuItem* Pesquisar1;
  TMenuItem* OK1;
  TMenuItem* Cancela1;
  TPopupMenu* PopupMenu2;  // the filter row's: Enter
  TMenuItem* Localizar1;

  int ResultField = 1;
  bool WordSearch = false;

  // The value of column ResultField of the confirmed row; Null when cancelled.
  Variant Open();
  // Column `index` (from 1) of the last confirmed row; Null outside the columns or before
  // any row was confirmed.
  Variant GetResults(int index) const;

  // The WordSearch value for the typed text and the chosen option.
  QString ValorWordSearch() const;
  void Pesquisa();
  void FormShow(TObject* Sender);
  void DBGrid1TitleClick(TColumn* Column);

 private:
  std::vector<Variant> Results;
};

// Re-sorts the grid's query by the column: ascending, or descending when the same column was
// last sorted ascending. A statement that then fails is put back after "Erro no filtro!".
void OrdenaPorColuna(TDBGrid& Grid, TColumn* Column);
