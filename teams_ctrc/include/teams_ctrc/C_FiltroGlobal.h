#pragma once

#include <QListWidget>
#include <QPointer>

#include <vector>

#include "db/TQuery.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

// A list of field names as the dialog shows them.
class TListBox : public QListWidget, public vcl::Control {
 public:
  TListBox(QWidget* parent, const QString& name, bool sorted);
  QString ClassName() const override { return QStringLiteral("TListBox"); }
  QStringList Items() const;
  void SetItems(const QStringList& items);
  void AddItem(const QString& item);
  int ItemIndex() const { return currentRow(); }
  void SetItemIndex(int index) { setCurrentRow(index); }
  // The selected item, empty without a selection.
  QString Selected() const;
  void DeleteSelected();
  QString CommaText() const;
  void SetCommaText(const QString& text);
};

// Filter and sort dialog of the list forms: a criterion over the list's columns and a sort
// list, checked against the database, returned as a statement that wraps the base SQL.
class TF_FiltroGlobal : public TForm {
 public:
  explicit TF_FiltroGlobal(QWidget* AOwner);
  QString ClassName() const override { return QStringLiteral("TF_FiltroGlobal"); }

  TPanel* Panel_ToolBar;
  TPanel* Panel_TopToolBar;
  TToolBar* ToolBar1;
  TSpeedButton* B_OK;
  TSpeedButton* B_Cancela;
  TPageControl* PageControl1;
  TTabSheet* TabSheet1;
  TTabSheet* TabSheet2;
  TListBox* ListFieldWhere;
  TGroupBox* GroupBox1;
  TSpeedButton* SpeedButton3;
  TSpeedButton* SpeedButton6;
  TSpeedButton* SpeedButton14;
  TSpeedButton* SpeedButton16;
  TSpeedButton* SpeedButton13;
  TSpeedButton* SpeedButton15;
  TSpeedButton* SpeedButton7;
  TSpeedButton* SpeedButton11;
  TSpeedButton* SpeedButton10;
  TSpeedButton* SpeedButton12;
  TSpeedButton* SpeedButton9;
  TSpeedButton* SpeedButton8;
  TSpeedButton* SpeedButton4;
  TSpeedButton* SpeedButton5;
  TMemo* MemoWhere;
  TSpeedButton* SpeedButton1;
  TSpeedButton* SpeedButton2;
  TListBox* ListFieldOrder;
  TListBox* ListFieldOrderSelect;
  TSpeedButton* B_adiciona;
  TSpeedButton* B_Remove;
  TCheckBox* ckDesc;
  TQuery* Query1;

  struct TParametro {
    Variant Valor;
    QString Nome;
    TFieldType Tipo = ftUnknown;
  };

  QString ResultCommand;
  std::vector<TParametro> ParametersValues;
  int ParametersCount = 0;
  QString SQL_MAINTABLE;
  QString CONDICAO_EXTRA;

  // The statement to use for MainTable. Hidden mode checks and returns at once; a failed
  // check there abandons the caller's operation silently.
  QString Filtro(TQuery*& MainTable, bool Oculto);
  // Whether the last Filtro ended with an accepted OK (a cancelled dialog did not).
  bool Aceito() const { return m_aceito; }

  QString Expressao(const QString& titulo, const QString& operador);
  QString ExpressaoLike(int opcao);

  void B_OKClick(TObject* Sender);
  void B_CancelaClick(TObject* Sender);
  void SpeedButton12Click(TObject* Sender);
  void B_adicionaClick(TObject* Sender);
  void B_RemoveClick(TObject* Sender);

 private:
  // The typed value as a literal for the selected field; false when it is refused.
  bool FormataValor(const QString& valor, QString& literal);
  void Acrescenta(const QString& texto);
  // Widens the field lists (and the dialog) so the list's longest field name shows whole.
  void AlargaListas(const QStringList& campos);

  QPointer<TQuery> MTable;
  QString StrWhere;
  bool m_aceito = false;
};
