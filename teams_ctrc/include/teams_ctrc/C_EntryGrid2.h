#pragma once

#include <QPointer>

#include "db/TQuery.h"
#include "teams_ctrc/Direitos.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/GridViews.h"
#include "vcl/Menus.h"

// List base form: a toolbar over a list query with new, alter, delete, filter, print and
// close, the user's rights, filtering through TF_FiltroGlobal and title-click sorting.
//
// A descendant builds its grid and query in its constructor and, in its FormCreate (after
// the base's), sets MainTable (and Grid, cxGridTV or cxGridBandTV to print), assigns
// B_Novo->OnClick, and overrides B_AlteraClick / B_ExcluiClick calling the base first. Its
// operations check the rights themselves with ExigeDireito(Direitos, ...): until the rights
// have been read, and after a failed read, every right counts as denied.
class TF_EntryGrid2 : public TForm {
 public:
  explicit TF_EntryGrid2(QWidget* AOwner);
  ~TF_EntryGrid2() override;
  QString ClassName() const override { return QStringLiteral("TF_EntryGrid2"); }
  bool InheritsFrom(const QString& name) const override {
    return name == QLatin1String("TF_EntryGrid2") || name == QLatin1String("TForm");
  }

  TPopupMenu* PopupMenu1;
  TMenuItem* Novo1;
  TMenuItem* Altera1;
  TMenuItem* Exclui1;
  TMenuItem* N1;
  TMenuItem* Filtro1;
  TMenuItem* Imprime1;
  TMenuItem* N2;
  TMenuItem* Sair1;
  TMenuItem* N3;
  TMenuItem* Permisses1;
  TPanel* Panel_ToolBar;
  TToolBar* ToolBar1;
  TSpeedButton* B_Novo;
  TSpeedButton* B_Altera;
  TSpeedButton* B_Exclui;
  TToolSeparator* ToolButton1;
  TSpeedButton* B_Filtro;
  TSpeedButton* B_Print;
  TToolSeparator* ToolButton2;
  TSpeedButton* B_Sair;
  TPanel* Panel_TopToolBar;
  TBevel* Bevel_Panel;

  // The list query's SQL as captured at the first showing; every filter is built on it.
  QString SQL_INICIAL_Filtro;
  QString ULTIMO_CRITERIO_Filtro;
  QString ULTIMO_ORDER_BY_Filtro;  // comma text; "NAME desc" sorts descending
  QString ULTIMA_CONDICAO_EXTRA;
  TDireitos Direitos;
  // The flags as read (true until they have been read).
  bool NO_Insert() const { return Direitos.NO_Insert; }
  bool NO_Update() const { return Direitos.NO_Update; }
  bool NO_Delete() const { return Direitos.NO_Delete; }

  QPointer<TQuery> MainTableFiltro;  // defaults to MainTable at the first showing
  QPointer<TDBGrid> Grid;
  QPointer<TcxGridDBTableView> cxGridTV;
  QPointer<TcxGridDBBandedTableView> cxGridBandTV;
  QPointer<TQuery> MainTable;

  virtual void FormCreate(TObject* Sender);
  virtual void FormShow(TObject* Sender);
  virtual void FormDestroy(TObject* Sender);
  virtual void FormKeyPress(TObject* Sender, QChar& Key);
  virtual void B_AlteraClick(TObject* Sender);
  virtual void B_ExcluiClick(TObject* Sender);
  virtual void B_FiltroClick(TObject* Sender);
  virtual void B_PrintClick(TObject* Sender);
  void B_SairClick(TObject* Sender);

  // The last criterion and sort list with an extra condition, without showing the dialog.
  void AplicaFiltro(const QString& Condicao);
  // For a grid's OnTitleClick: sorts the column's query by it, toggling the direction.
  void OnCliqueTitulo(TColumn* Column);
  // Reloads MainTable's current row from the database by its key column, leaving it
  // unchanged in the cache. Refused while other rows have pending updates.
  void AtualizaValueFields(const QString& pChaveUnica);

  QString GetSQLPrincipal() const { return SQL_INICIAL_Filtro; }
  QString GetCriterioFiltro() const { return ULTIMO_CRITERIO_Filtro; }
  void SetMaintableFiltro(TQuery* Query) { MainTableFiltro = Query; }

 protected:
  // Enables the toolbar and menu actions from Direitos.
  void AtualizaAcoes();

 private:
  void Filtra(bool oculto, const QString& condicaoExtra);
  bool m_sqlInicialCapturado = false;
};
