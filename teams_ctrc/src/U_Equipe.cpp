/*
 * Shows the list of sales teams and starts the changes made to them. The list owns the query and
 * its cached updates; the detail form, created with it in FormCreate, works on that same query and
 * its current row. The buttons check rights and selection, then hand the query to the detail form.
 * The query's own events give a new row its key and refuse a row without a team code.
 */
#include "teams_ctrc/U_Equipe.h"

#include "TeamsStatements.h"

#include "core/U_Library.h"
#include "core/U_ZELTA.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"
#include "teams_ctrc/U_Equipe_Detalhe.h"
#include "vcl/Guard.h"

QPointer<TF_Equipe> F_Equipe;

TF_Equipe::TF_Equipe(QWidget* AOwner) : TF_EntryGrid2(AOwner) {
  setObjectName(QStringLiteral("F_Equipe"));
  SetCaption(QStringLiteral("Equipe de Vendas"));
  SetClientSize(640, 420);

  Q_Equipe = new TQuery(this);
  Q_Equipe->setObjectName(QStringLiteral("Q_Equipe"));
  Q_Equipe->SetDatabaseName(QStringLiteral("Data_Base"));
  // Posted rows stay in the cache until the updates are applied, which then uses the three
  // statements of Upd_Equipe.
  Q_Equipe->SetCachedUpdates(true);
  Q_Equipe->SQL().Add(QString::fromUtf8(kSqlQ_Equipe));
  Upd_Equipe = new TUpdateSQL(this);
  Upd_Equipe->setObjectName(QStringLiteral("Upd_Equipe"));
  Upd_Equipe->SetModifySQL(QString::fromUtf8(kSqlUpd_Equipe_Modify));
  Upd_Equipe->SetInsertSQL(QString::fromUtf8(kSqlUpd_Equipe_Insert));
  Upd_Equipe->SetDeleteSQL(QString::fromUtf8(kSqlUpd_Equipe_Delete));
  Q_Equipe->SetUpdateObject(Upd_Equipe);
  DS_Equipe = new TDataSource(this);
  DS_Equipe->setObjectName(QStringLiteral("DS_Equipe"));
  DS_Equipe->SetDataSet(Q_Equipe);

  DBGrid1 = new TDBGrid(this, QStringLiteral("DBGrid1"));
  DBGrid1->vcl::Control::SetAlign(alClient);
  DBGrid1->SetDataSource(DS_Equipe);
  DBGrid1->SetReadOnly(true);
  DBGrid1->SetPopupMenu(PopupMenu1);
  for (TColumn* c :
       {DBGrid1->AddColumn(QStringLiteral("CODIGO_EQUIPE_VENDA"), QStringLiteral("Equipe"), 112),
        DBGrid1->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 495)})
    c->SetTitleAlignment(taCenter);
  DBGrid1->OnTitleClick = [this](TColumn* Column) {
    vcl::guarded(this, [&] { OnCliqueTitulo(Column); });
  };
  DBGrid1->OnDblClick = [this](TObject* Sender) { DBGrid1DblClick(Sender); };

  B_Print->SetEnabled(true);
  B_Novo->OnClick = [this](TObject* Sender) { B_NovoClick(Sender); };
  Q_Equipe->AfterInsert = [this](TDataSet& d) { Q_EquipeAfterInsert(d); };
  Q_Equipe->BeforePost = [this](TDataSet& d) { Q_EquipeBeforePost(d); };
}

TF_Equipe_Detalhe* TF_Equipe::Detalhe() const {
  return F_Equipe_Detalhe.data();
}

void TF_Equipe::FormCreate(TObject* Sender) {
  TF_EntryGrid2::FormCreate(Sender);
  MainTable = Q_Equipe;
  TF_Equipe_Detalhe* detalhe = nullptr;
  Application->CreateForm(detalhe);
  F_Equipe_Detalhe = detalhe;
  // Ties the detail form's edits to this list's data source; until then that form has no team to
  // read.
  detalhe->SetLista(this);
}

void TF_Equipe::FormDestroy(TObject* Sender) {
  TF_EntryGrid2::FormDestroy(Sender);
  // The detail form may already be gone, so the pointer is tested before Release.
  if (F_Equipe_Detalhe) F_Equipe_Detalhe->Release();
}

void TF_Equipe::B_NovoClick(TObject*) {
  ExigeDireito(Direitos, TOperacao::Inclusao);
  TQuery* q = Q_Equipe;
  F_Equipe_Detalhe->NovoRegistro(q);
}

void TF_Equipe::B_AlteraClick(TObject* Sender) {
  TF_EntryGrid2::B_AlteraClick(Sender);
  // Only unread rights stop this action. A denied update still goes on to AlteraRegistro, unlike a
  // denied insert or delete, which ends in its own handler.
  if (!Direitos.Lidos) ExigeDireito(Direitos, TOperacao::Alteracao);
  if (!Q_Equipe->Active() || Q_Equipe->IsEmpty())
    throw Exception(QStringLiteral("Nenhuma equipe selecionada."));
  TQuery* q = Q_Equipe;
  F_Equipe_Detalhe->AlteraRegistro(q);
}

void TF_Equipe::B_ExcluiClick(TObject* Sender) {
  TF_EntryGrid2::B_ExcluiClick(Sender);
  ExigeDireito(Direitos, TOperacao::Exclusao);
  if (!Q_Equipe->Active() || Q_Equipe->IsEmpty())
    throw Exception(QStringLiteral("Nenhuma equipe selecionada."));
  TQuery* q = Q_Equipe;
  F_Equipe_Detalhe->ExcluiRegistro(q);
}

void TF_Equipe::DBGrid1DblClick(TObject*) {
  // Goes through the button, so disabling B_Altera also turns off the double click.
  if (B_Altera->Enabled()) B_Altera->Click();
}

void TF_Equipe::B_PrintClick(TObject* Sender) {
  // Set before the inherited handler runs, since the grid is not passed to it.
  Grid = DBGrid1;
  TF_EntryGrid2::B_PrintClick(Sender);
}

// The key is given at insert and not at post, because the detail form's IdEquipe needs it while
// the row is still being filled in.
void TF_Equipe::Q_EquipeAfterInsert(TDataSet& DataSet) {
  DataSet.FieldByName(QStringLiteral("ID_EQUIPE_VENDA"))
      .SetAsFloat(ProximoSequencial(QStringLiteral("ZELTA_VEN.SQ_EQUIPE_VENDA")));
}

void TF_Equipe::Q_EquipeBeforePost(TDataSet& DataSet) {
  // Blanks alone count as missing, and the exception stops the post.
  if (Trim(DataSet.FieldByName(QStringLiteral("CODIGO_EQUIPE_VENDA")).AsString()).isEmpty())
    throw Exception(QStringLiteral("Atenção! Informe o campo \"Equipe\" "));
}

void AbreEquipe(bool modal) {
  VerificaBibliotecaPronta();
  TF_Equipe* form = nullptr;
  Application->CreateForm(form);
  // The global is set before the form is shown, so it is already valid while a modal showing
  // lasts.
  F_Equipe = form;
  ExibeFormulario(form, modal);
}
