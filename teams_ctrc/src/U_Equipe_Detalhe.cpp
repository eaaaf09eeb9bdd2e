/*
 * Edits one sales team together with its members and its users. The team's fields are bound to the
 * list form's query, while members and users have cached queries of their own, reopened with the
 * team's id at each showing. Changes to those two pass through their events: the Before ones
 * refuse them in read-only mode, AfterInsert fills the keys, and AfterPost and AfterDelete write
 * the row at once and refresh the buttons. SetLista must come before the form is shown, because
 * the team's id is read through the list.
 */
#include "teams_ctrc/U_Equipe_Detalhe.h"

#include "TeamsStatements.h"

#include "core/C_Global_Form5.h"
#include "core/C_PesquisaGlobal5.h"
#include "core/U_Library.h"
#include "core/U_ZELTA.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"
#include "teams_ctrc/U_Equipe.h"
#include "vcl/Dialogs.h"

namespace {

TSpeedButton* botaoLista(TPanel* painel, const char* nome, const QString& caption, int top) {
  auto* b =
      BotaoBarra(painel, QString::fromLatin1(nome), caption, QString(), TEstiloBotao::Texto, 80);
  b->SetBounds(4, top, b->Width(), b->Height());
  return b;
}

// The three statements have the same type, so the compiler will not notice a swap: the order is
// modify, insert, delete.
TUpdateSQL* atualizacao(QObject* dono, const char* nome, const char* modify, const char* insert,
                        const char* remove) {
  auto* u = new TUpdateSQL(dono);
  u->setObjectName(QString::fromLatin1(nome));
  u->SetModifySQL(QString::fromUtf8(modify));
  u->SetInsertSQL(QString::fromUtf8(insert));
  u->SetDeleteSQL(QString::fromUtf8(remove));
  return u;
}

// Writes a list's one cached change by itself; a refused row leaves nothing pending.
void GravaLinha(TDataSet& lista) {
  try {
    lista.ApplyUpdates();
  } catch (...) {
    lista.CancelUpdates();
    // Rethrown so that the Post or Delete that led here fails too and its caller does not go on as
    // if the row were saved.
    throw;
  }
  // Clears the cache once the write has succeeded; without it the row would still count as pending
  // and be sent again with the next change.
  lista.CommitUpdates();
}

}  // namespace

QString SqlAgentesDisponiveis(qint64 idEquipe) {
  // The id is a whole number put in as digits, so it needs no quotes. The signature must stay as
  // it is, since AdicionaNaLista takes this function as a pointer.
  return QString::fromUtf8(kSqlAgentesDisponiveis).arg(idEquipe);
}

QString SqlUsuariosDisponiveis(qint64 idEquipe) {
  return QString::fromUtf8(kSqlUsuariosDisponiveis).arg(idEquipe);
}

TF_Equipe_Detalhe::TF_Equipe_Detalhe(QWidget* AOwner) : TF_DetailGrid2(AOwner) {
  setObjectName(QStringLiteral("F_Equipe_Detalhe"));
  SetCaption(QStringLiteral("Detalhe Equipe Vendas"));
  // The members grid holds its columns at their designed widths.
  SetClientSize(1110, 460);

  Panel1 = new TPanel(this, QStringLiteral("Panel1"));
  Panel1->SetAlign(alTop);
  Panel1->SetHeight(56);
  Label1 = new TLabel(Panel1, QStringLiteral("Label1"), QStringLiteral("Equipe"));
  Label1->SetBounds(8, 6, 60, 16);
  DBEdit1 = new TDBEdit(Panel1, QStringLiteral("DBEdit1"));
  DBEdit1->SetBounds(8, 24, 100, 22);
  DBEdit1->SetDataField(QStringLiteral("CODIGO_EQUIPE_VENDA"));
  Label2 = new TLabel(Panel1, QStringLiteral("Label2"), QStringLiteral("Descrição"));
  Label2->SetBounds(116, 6, 80, 16);
  DBEdit2 = new TDBEdit(Panel1, QStringLiteral("DBEdit2"));
  // The description holds 60 characters: all of them in view.
  DBEdit2->SetBounds(116, 24, DBEdit2->widthForCharacters(60), 22);
  DBEdit2->SetDataField(QStringLiteral("DESCRICAO"));

  Q_EquipeMembro = new TQuery(this);
  Q_EquipeMembro->setObjectName(QStringLiteral("Q_EquipeMembro"));
  Q_EquipeMembro->SetDatabaseName(QStringLiteral("Data_Base"));
  // Caching lets Upd_Equipe_Membro do the writing; GravaLinha empties the cache after each post or
  // delete, so it holds one change at a time.
  Q_EquipeMembro->SetCachedUpdates(true);
  Q_EquipeMembro->SQL().Add(QString::fromUtf8(kSqlQ_EquipeMembro));
  // The type is fixed here and the value comes later, from ReabreLista, once a team is known.
  Q_EquipeMembro->ParamByName(QStringLiteral("ID_EQUIPE_VENDA")).SetDataType(ftFloat);
  DS_Equipe_Membro = new TDataSource(this);
  DS_Equipe_Membro->setObjectName(QStringLiteral("DS_Equipe_Membro"));
  DS_Equipe_Membro->SetDataSet(Q_EquipeMembro);
  Upd_Equipe_Membro = atualizacao(this, "Upd_Equipe_Membro", kSqlUpd_Equipe_Membro_Modify,
                                  kSqlUpd_Equipe_Membro_Insert, kSqlUpd_Equipe_Membro_Delete);
  Q_EquipeMembro->SetUpdateObject(Upd_Equipe_Membro);

  pgDados = new TPageControl(this, QStringLiteral("pgDados"));
  pgDados->vcl::Control::SetAlign(alClient);
  TabMembros = new TTabSheet(pgDados, QStringLiteral("TabMembros"), QStringLiteral("Membros"));
  TabUsuarios = new TTabSheet(pgDados, QStringLiteral("TabUsuarios"), QStringLiteral("Usuários"));
  Panel2 = new TPanel(TabMembros, QStringLiteral("Panel2"));
  Panel2->SetAlign(alRight);
  Panel2->SetWidth(90);
  b_excluiMembro = botaoLista(Panel2, "b_excluiMembro", QStringLiteral("&Exclui"), 36);
  b_adicionaMembro = botaoLista(Panel2, "b_adicionaMembro", QStringLiteral("&Adiciona"), 6);
  Panel3 = new TPanel(TabUsuarios, QStringLiteral("Panel3"));
  Panel3->SetAlign(alRight);
  Panel3->SetWidth(90);
  b_excluiUsuario = botaoLista(Panel3, "b_excluiUsuario", QStringLiteral("&Exclui"), 36);
  b_adicionaUsuario = botaoLista(Panel3, "b_adicionaUsuario", QStringLiteral("&Adiciona"), 6);

  DS_EquipeUsuario = new TDataSource(this);
  DS_EquipeUsuario->setObjectName(QStringLiteral("DS_EquipeUsuario"));
  Q_EquipeUsuario = new TQuery(this);
  Q_EquipeUsuario->setObjectName(QStringLiteral("Q_EquipeUsuario"));
  Q_EquipeUsuario->SetDatabaseName(QStringLiteral("Data_Base"));
  Q_EquipeUsuario->SetCachedUpdates(true);
  Q_EquipeUsuario->SQL().Add(QString::fromUtf8(kSqlQ_EquipeUsuario));
  Q_EquipeUsuario->ParamByName(QStringLiteral("id_equipe_venda")).SetDataType(ftFloat);
  DS_EquipeUsuario->SetDataSet(Q_EquipeUsuario);
  Upd_EquipeUsuario = atualizacao(this, "Upd_EquipeUsuario", kSqlUpd_EquipeUsuario_Modify,
                                  kSqlUpd_EquipeUsuario_Insert, kSqlUpd_EquipeUsuario_Delete);
  Q_EquipeUsuario->SetUpdateObject(Upd_EquipeUsuario);

  // The grids' look, carried with the form as the designer left it; nothing reads it.
  cxStyleRepository1 = new TcxStyleRepository(this, QStringLiteral("cxStyleRepository1"));
  for (int i = 1; i <= 23; ++i)
    cxStyleRepository1->CreateStyle(QStringLiteral("cxStyle%1").arg(i));
  GridTableViewStyleSheetDevExpress = cxStyleRepository1->CreateStyleSheet(
      QStringLiteral("GridTableViewStyleSheetDevExpress"), TcxStyleSheetKind::TableView);
  GridTableViewStyleSheetDevExpress->Caption = QStringLiteral("DevExpress");

  cxGridMembro = new TcxGrid(TabMembros, QStringLiteral("cxGridMembro"));
  cxGridMembro->SetAlign(alClient);
  cxLevelMembro = new TcxGridLevel(cxGridMembro, QStringLiteral("cxLevelMembro"));
  DBTVMembros = new TcxGridDBTableView(cxGridMembro, QStringLiteral("DBTVMembros"));
  DBTVMembros->SetAlign(alClient);
  cxLevelMembro->GridView = DBTVMembros;
  DBTVMembros->SetDataSource(DS_Equipe_Membro);
  // The widths add up to 990. The form is 1110 wide and Panel2 takes 90 of it, which leaves 1020,
  // so the seven columns fit with 30 to spare before borders. A wider column has to keep within
  // that.
  const struct {
    const char* nome;
    const char* campo;
    const char* titulo;
    int largura;
  } membros[] = {{"DBTVMembrosCODIGO_REPRESENTANTE", "CODIGO_REPRESENTANTE", "Cód.", 50},
                 {"DBTVMembrosNOME", "NOME", "Agente", 182},
                 {"DBTVMembrosTIPO", "TIPO", "Tipo", 181},
                 {"DBTVMembrosFONE", "FONE", "Fone", 115},
                 {"DBTVMembrosFAX", "FAX", "Fax", 109},
                 // A mobile number needs 118 pixels at this platform's font.
                 {"DBTVMembrosFONE_CELULAR", "FONE_CELULAR", "Celular", 118},
                 {"DBTVMembrosE_MAIL", "E_MAIL", "E-mail", 235}};
  for (const auto& m : membros)
    DBTVMembros
        ->CreateColumn(QString::fromLatin1(m.nome), QString::fromLatin1(m.campo),
                       QString::fromUtf8(m.titulo), m.largura)
        ->SetEditing(false);
  DBTVMembros->SetColumnAutoWidth(true);

  Panel5 = new TPanel(TabUsuarios, QStringLiteral("Panel5"),
                      QStringLiteral("Usuários com Permissão para cadastrar Pedidos"));
  Panel5->SetAlign(alTop);
  Panel5->SetHeight(22);
  cxGridUsuarios = new TcxGrid(TabUsuarios, QStringLiteral("cxGridUsuarios"));
  cxGridUsuarios->SetAlign(alClient);
  DBTVUsuarios = new TcxGridDBTableView(cxGridUsuarios, QStringLiteral("DBTVUsuarios"));
  DBTVUsuarios->SetAlign(alClient);
  DBTVUsuarios->SetDataSource(DS_EquipeUsuario);
  DBTVUsuarios
      ->CreateColumn(QStringLiteral("DBTVUsuariosUSERNAME"), QStringLiteral("USERNAME"),
                     QStringLiteral("Usuário"), 433)
      ->SetEditing(false);
  // The one column here left open to editing. A tick puts Q_EquipeUsuario in edit state without
  // any button, which is why AdicionaNaLista and FormClose look for an unposted row.
  DBTVUsuarios
      ->CreateColumn(QStringLiteral("DBTVUsuariosVISUALIZA_PEDIDO_EQUIPE"),
                     QStringLiteral("VISUALIZA_PEDIDO_EQUIPE"),
                     QStringLiteral("Visualizar Pedidos da Equipe"), 241)
      ->SetCheckBox(QStringLiteral("1"), QStringLiteral("0"));
  cxLevelUsuario = new TcxGridLevel(cxGridUsuarios, QStringLiteral("cxLevelUsuario"));
  cxLevelUsuario->GridView = DBTVUsuarios;
  // Focusing a view focuses its table, so keys reach the rows.
  DBTVMembros->setFocusProxy(DBTVMembros->table());
  DBTVUsuarios->setFocusProxy(DBTVUsuarios->table());
  Panel4 = new TPanel(this, QStringLiteral("Panel4"));
  Panel4->SetAlign(alBottom);
  Panel4->SetHeight(4);

  b_adicionaMembro->OnClick = [this](TObject* Sender) { b_adicionaMembroClick(Sender); };
  b_excluiMembro->OnClick = [this](TObject* Sender) { b_excluiMembroClick(Sender); };
  b_adicionaUsuario->OnClick = [this](TObject* Sender) { b_adicionaUsuarioClick(Sender); };
  b_excluiUsuario->OnClick = [this](TObject* Sender) { b_excluiUsuarioClick(Sender); };
  Q_EquipeMembro->AfterInsert = [this](TDataSet& d) { Q_EquipeMembroAfterInsert(d); };
  Q_EquipeMembro->AfterPost = [this](TDataSet& d) { Q_EquipeMembroAfterPost(d); };
  Q_EquipeMembro->AfterDelete = [this](TDataSet& d) { Q_EquipeMembroAfterDelete(d); };
  Q_EquipeUsuario->AfterInsert = [this](TDataSet& d) { Q_EquipeUsuarioAfterInsert(d); };
  Q_EquipeUsuario->AfterPost = [this](TDataSet& d) { Q_EquipeUsuarioAfterPost(d); };
  Q_EquipeUsuario->AfterDelete = [this](TDataSet& d) { Q_EquipeUsuarioAfterDelete(d); };
  // A read-only showing changes no member or user row, whatever control tries.
  const auto exigeEdicao = [this](TDataSet&) { ExigeEdicao(); };
  // The button handlers call ExigeEdicao too, but the checkbox column has no button, and
  // BeforeEdit is what stops it.
  for (TQuery* q : {Q_EquipeMembro, Q_EquipeUsuario}) {
    q->BeforeEdit = exigeEdicao;
    q->BeforeInsert = exigeEdicao;
    q->BeforeDelete = exigeEdicao;
  }
}

void TF_Equipe_Detalhe::SetLista(TF_Equipe* lista) {
  m_lista = lista;
  // The edits share the list's data source, so typing here changes the list's current row. A null
  // list detaches them.
  DBEdit1->SetDataSource(lista ? lista->DS_Equipe : nullptr);
  DBEdit2->SetDataSource(lista ? lista->DS_Equipe : nullptr);
}

TQuery& TF_Equipe_Detalhe::Equipe() const {
  // Methods that need the team come through here, so a missing list ends in a message and not in a
  // null pointer.
  if (!m_lista) throw Exception(QStringLiteral("A lista de equipes foi fechada."));
  return *m_lista->Q_Equipe;
}

qint64 TF_Equipe_Detalhe::IdEquipe() const {
  const TField& id = Equipe().FieldByName(QStringLiteral("ID_EQUIPE_VENDA"));
  // A null key would otherwise be read as a number and tie the members to a team that does not
  // exist.
  if (id.IsNull()) throw Exception(QStringLiteral("A equipe ainda não tem identificação."));
  return id.AsLargeInt();
}

void TF_Equipe_Detalhe::ExigeEdicao() const {
  if (SomenteLeitura())
    throw Exception(QStringLiteral("A equipe está aberta somente para consulta."));
}

// Reloads one list for the current team. The query is closed first so that the new value takes
// effect on opening; if IdEquipe throws, it stays closed, and AtualizaBotoes then treats it as
// having no row to delete.
void TF_Equipe_Detalhe::ReabreLista(TQuery& q) {
  q.Close();
  // Taken by position because the two queries spell the parameter's name differently; the team's
  // id must remain the first parameter in both statements. A double holds whole numbers exactly up
  // to 2 to the 53rd.
  q.Params()[0].SetAsFloat(double(IdEquipe()));
  q.Open();
}

void TF_Equipe_Detalhe::FormShow(TObject* Sender) {
  pgDados->SetActivePage(TabMembros);
  // Set ahead of the inherited FormShow, so it is in place when that runs.
  FirstTabField = DBEdit1;
  TF_DetailGrid2::FormShow(Sender);
  // The same form serves one team after another, so both lists are read again at each showing;
  // otherwise the previous team's rows would remain.
  ReabreLista(*Q_EquipeMembro);
  ReabreLista(*Q_EquipeUsuario);
}

void TF_Equipe_Detalhe::GravaEquipeAntes() {
  ExigeEdicao();
  TQuery& equipe = Equipe();
  // List rows are written at once and carry the team's id, so a team still being edited or
  // inserted is saved before them. Altera then follows, so that editing can go on. A team in
  // browse state needs neither.
  if (equipe.State() == dsEdit || equipe.State() == dsInsert) {
    Grava();
    Altera();
  }
}

// Adds a row chosen in the search window to either list; sql builds the search for the current
// team and campo receives the choice. Returns true once the row has been posted, and false if
// nothing was chosen. A refused write leaves as an exception.
bool TF_Equipe_Detalhe::AdicionaNaLista(TQuery& lista, QString (*sql)(qint64), int coluna,
                                        const QString& ordem, const QString& campo) {
  GravaEquipeAntes();
  // IdEquipe is read after GravaEquipeAntes, so the search runs for a team that has already been
  // through its own saving.
  const Variant escolha =
      F_PesquisaGlobal5->Open(sql(IdEquipe()), coluna, 1, 1, pgWordSearch, ordem);
  if (escolha.IsNull() || escolha.IsEmpty()) return false;
  // A tick left unposted in the users grid is written first, as its own change, before the new row
  // enters the cache.
  if (lista.State() == dsEdit) lista.Post();
  // Insert runs AfterInsert, which fills the keys, before the chosen value is set; Post then runs
  // AfterPost, which writes the row.
  lista.Insert();
  lista.FieldByName(campo).SetAsVariant(escolha);
  lista.Post();
  return true;
}

void TF_Equipe_Detalhe::ExcluiDaLista(TQuery& lista, const QString& pergunta,
                                      const QString& campo) {
  ExigeEdicao();
  // Without a row there would be no name for the question and nothing to delete, so this ends in a
  // warning.
  if (!lista.Active() || lista.IsEmpty()) {
    MessageDlg(QStringLiteral("Nenhum registro encontrado para exclusão!"), mtWarning, {mbOK});
    return;
  }
  // The question is built from its start, the field and a question mark, so pergunta must end in a
  // space. Any answer but yes leaves the row alone.
  if (MessageDlg(pergunta + lista.FieldByName(campo).AsString() + u'?', mtConfirmation,
                 {mbYes, mbNo}) == mrYes)
    lista.Delete();
}

void TF_Equipe_Detalhe::b_adicionaMembroClick(TObject*) {
  // Reopened so that the new member shows with its name, type and phones.
  if (AdicionaNaLista(*Q_EquipeMembro, SqlAgentesDisponiveis, 2, QStringLiteral("Razão Social"),
                      QStringLiteral("CODIGO_REPRESENTANTE")))
    ReabreLista(*Q_EquipeMembro);
}

void TF_Equipe_Detalhe::b_adicionaUsuarioClick(TObject*) {
  // No reopening is needed here, unlike for members: the user's name is the chosen value itself,
  // and the checkbox gets its value in AfterInsert.
  AdicionaNaLista(*Q_EquipeUsuario, SqlUsuariosDisponiveis, 1, QStringLiteral("Usuário"),
                  QStringLiteral("USERNAME"));
}

void TF_Equipe_Detalhe::b_excluiMembroClick(TObject*) {
  ExcluiDaLista(*Q_EquipeMembro, QStringLiteral("Deseja realmente excluir o agente "),
                QStringLiteral("NOME"));
}

void TF_Equipe_Detalhe::b_excluiUsuarioClick(TObject*) {
  ExcluiDaLista(*Q_EquipeUsuario, QStringLiteral("Deseja realmente excluir o usuário "),
                QStringLiteral("USERNAME"));
}

// Runs inside Insert, before the chosen agent is set. The row gets its own key from the sequence
// and the team's id from the list form, neither of which the user enters.
void TF_Equipe_Detalhe::Q_EquipeMembroAfterInsert(TDataSet& DataSet) {
  DataSet.FieldByName(QStringLiteral("ID_EQUIPE_VENDA_MEMBRO"))
      .SetAsFloat(ProximoSequencial(QStringLiteral("ZELTA_VEN.SQ_EQUIPE_VENDA_MEMBRO")));
  DataSet.FieldByName(QStringLiteral("ID_EQUIPE_VENDA")).SetAsFloat(double(IdEquipe()));
  AtualizaBotaoMembro();
}

void TF_Equipe_Detalhe::Q_EquipeMembroAfterPost(TDataSet& DataSet) {
  // Written before the buttons are refreshed, so they reflect the list after the row was accepted.
  GravaLinha(DataSet);
  AtualizaBotaoMembro();
}

void TF_Equipe_Detalhe::Q_EquipeMembroAfterDelete(TDataSet& DataSet) {
  // The deletion is only cached at this point; this sends it to the database. If it is refused,
  // the cache is cancelled and the error goes on to the caller.
  GravaLinha(DataSet);
  AtualizaBotaoMembro();
}

void TF_Equipe_Detalhe::Q_EquipeUsuarioAfterInsert(TDataSet& DataSet) {
  DataSet.FieldByName(QStringLiteral("ID_EQUIPE_VENDA_USUARIO"))
      .SetAsFloat(ProximoSequencial(QStringLiteral("ZELTA_VEN.SQ_EQUIPE_VENDA_USUARIO")));
  DataSet.FieldByName(QStringLiteral("ID_EQUIPE_VENDA")).SetAsFloat(double(IdEquipe()));
  // 0 is the unchecked value of the grid's checkbox, so a new user starts without the view of the
  // team's orders until someone ticks it.
  DataSet.FieldByName(QStringLiteral("VISUALIZA_PEDIDO_EQUIPE")).SetAsInteger(0);
  AtualizaBotaoUsuario();
}

void TF_Equipe_Detalhe::Q_EquipeUsuarioAfterPost(TDataSet& DataSet) {
  GravaLinha(DataSet);
  AtualizaBotaoUsuario();
}

void TF_Equipe_Detalhe::Q_EquipeUsuarioAfterDelete(TDataSet& DataSet) {
  GravaLinha(DataSet);
  AtualizaBotaoUsuario();
}

// A read-only showing keeps both buttons disabled, whatever a list event says.
void TF_Equipe_Detalhe::AtualizaBotoes(TSpeedButton* adiciona, TSpeedButton* exclui,
                                       const TQuery& lista) {
  adiciona->SetEnabled(!SomenteLeitura());
  // Deleting also needs an open list with a row in it, while adding does not, since a new team
  // starts with empty lists.
  exclui->SetEnabled(!SomenteLeitura() && lista.Active() && !lista.IsEmpty());
}

void TF_Equipe_Detalhe::AtualizaBotaoMembro() {
  AtualizaBotoes(b_adicionaMembro, b_excluiMembro, *Q_EquipeMembro);
}

void TF_Equipe_Detalhe::AtualizaBotaoUsuario() {
  AtualizaBotoes(b_adicionaUsuario, b_excluiUsuario, *Q_EquipeUsuario);
}

QString TF_Equipe_Detalhe::IdentificaRegistro(TQuery& tabela) const {
  // With no current row there is nothing to identify, and the caller gets an empty string.
  if (!tabela.Active() || tabela.IsEmpty()) return {};
  // Both values go in with a single arg call, so a percent sign and digit inside the code are not
  // taken for a placeholder. Code "01 " and description "SUL" give "Equipe 01 - SUL".
  return QStringLiteral("Equipe %1 - %2")
      .arg(Trim(tabela.FieldByName(QStringLiteral("CODIGO_EQUIPE_VENDA")).AsString()),
           Trim(tabela.FieldByName(QStringLiteral("DESCRICAO")).AsString()));
}

void TF_Equipe_Detalhe::FormClose(TObject* Sender, TCloseAction& Action) {
  TF_DetailGrid2::FormClose(Sender, Action);
  // A tick made just before closing may still be in edit state. Post runs AfterPost, which writes
  // it; without this the change would be lost with the next reopening.
  for (TQuery* q : {Q_EquipeMembro, Q_EquipeUsuario})
    if (q->State() == dsEdit || q->State() == dsInsert) q->Post();
}
