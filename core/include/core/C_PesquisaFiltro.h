#pragma once

#include "core/C_PesquisaBase.h"
#include "core/Pesquisa.h"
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

// What the look-up dialogs with a filter row have in common: the wrapped statement, the
// grid, the filter row, the toolbar, the menus and their keys. Each dialog says how it
// differs through its Comportamento.
class TF_PesquisaFiltro : public TF_PesquisaBase {
 public:
  struct Comportamento {
    QString nome;            // component name of the global instance
    QStringList operadores;  // in the dialog's own order
    bool botaoNaBarra;       // B_Localiza on the toolbar, else B_Pesquisa in the filter row
    bool confirmaUnica;      // a search with exactly one row confirms at once
    bool escondeRowid;       // ROWID hidden from the grid and the column list
    bool buscaSoComValor;    // the search button only while a value is typed
  };
  TF_PesquisaFiltro(QWidget* AOwner, Comportamento comportamento);
  ~TF_PesquisaFiltro() override;

  TDBGrid* DBGrid1;
  TSpeedButton* BotaoBusca;  // B_Localiza or B_Pesquisa
  TPanel* Panel1;
  TComboBox* ComboBox1;
  TComboBox* ComboBox2;
  TEdit* Word_Search;  // the typed value stays for the next call, whatever the look-up
  TRadioButton* RadioMaiuscula;
  TRadioButton* RadioMinuscula;
  TRadioButton* RadioIdentico;
  TPopupMenu* PopupMenu1;  // the dialog's: search F3, OK Enter, Cancela Esc
  TMenuItem* ItemBusca;
  TMenuItem* OK1;
  TMenuItem* Cancela1;
  TPopupMenu* PopupMenu2;  // the filter row's: Enter searches
  TMenuItem* ItemFiltro;

  pesquisa::Comparacao Predicado(const QString& operador, const QString& valor) const {
    return pesquisa::Predicado(operador, valor);
  }

  // Search: the filter line replaced, the typed value bound, the query reopened.
  virtual void Pesquisa();
  void DBGrid1TitleClick(TColumn* Column);
  void B_OKClick(TObject* Sender);
  void B_CancelaClick(TObject* Sender);

 protected:
  // Open shared by TF_PesquisaGlobal5 and TF_PesquisaGlobal2.
  Variant Abre(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
               pgStyle Style, const QString& OrderField);
  void MostraFiltro(bool visivel);
  pesquisa::Letras LetrasEscolhidas() const;
  // Replaces the statement keeping the values of its parameters.
  void TrocaSQL(const QStringList& linhas);
  QStringList LinhasSQL() const { return Query->SQL().Lines().Lines(); }
  // After every reopen of the dataset (the grid has rebuilt its columns by then).
  virtual void AjustaColunas();
  void ConfirmaSeUnica();

  Comportamento m_comportamento;
  QMetaObject::Connection m_ajusteColunas;
};
