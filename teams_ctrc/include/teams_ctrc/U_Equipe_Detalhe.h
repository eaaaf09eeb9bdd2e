#pragma once

#include <QPointer>

#include "db/TDataSource.h"
#include "db/TQuery.h"
#include "db/TUpdateSQL.h"
#include "teams_ctrc/C_DetailGrid2.h"
#include "vcl/DBCtrls.h"
#include "vcl/GridViews.h"
#include "vcl/StdCtrls.h"
#include "vcl/cxStyles.h"

class TF_Equipe;

// A sales team's code and description (the list's current row) with its members and the
// users who enter orders for it. Member and user rows are written as each one changes.
class TF_Equipe_Detalhe : public TF_DetailGrid2 {
 public:
  explicit TF_Equipe_Detalhe(QWidget* AOwner);
  QString ClassName() const override { return QStringLiteral("TF_Equipe_Detalhe"); }

  // The list whose current row this form edits.
  void SetLista(TF_Equipe* lista);
  TF_Equipe* Lista() const { return m_lista; }

  TPanel* Panel1;
  TDBEdit* DBEdit1;
  TLabel* Label1;
  TLabel* Label2;
  TDBEdit* DBEdit2;
  TQuery* Q_EquipeMembro;
  TDataSource* DS_Equipe_Membro;
  TUpdateSQL* Upd_Equipe_Membro;
  TPageControl* pgDados;
  TTabSheet* TabMembros;
  TTabSheet* TabUsuarios;
  TPanel* Panel2;
  TSpeedButton* b_excluiMembro;
  TSpeedButton* b_adicionaMembro;
  TPanel* Panel3;
  TSpeedButton* b_excluiUsuario;
  TSpeedButton* b_adicionaUsuario;
  TDataSource* DS_EquipeUsuario;
  TQuery* Q_EquipeUsuario;
  TUpdateSQL* Upd_EquipeUsuario;
  TcxStyleRepository* cxStyleRepository1;
  TcxGridStyleSheet* GridTableViewStyleSheetDevExpress;
  TcxGrid* cxGridMembro;
  TcxGridLevel* cxLevelMembro;
  TcxGridDBTableView* DBTVMembros;
  TPanel* Panel5;
  TcxGrid* cxGridUsuarios;
  TcxGridDBTableView* DBTVUsuarios;
  TcxGridLevel* cxLevelUsuario;
  TPanel* Panel4;

  void FormShow(TObject* Sender) override;
  void FormClose(TObject* Sender, TCloseAction& Action) override;
  void b_adicionaMembroClick(TObject* Sender);
  void b_excluiMembroClick(TObject* Sender);
  void b_adicionaUsuarioClick(TObject* Sender);
  void b_excluiUsuarioClick(TObject* Sender);
  void Q_EquipeMembroAfterInsert(TDataSet& DataSet);
  void Q_EquipeMembroAfterPost(TDataSet& DataSet);
  void Q_EquipeMembroAfterDelete(TDataSet& DataSet);
  void Q_EquipeUsuarioAfterInsert(TDataSet& DataSet);
  void Q_EquipeUsuarioAfterPost(TDataSet& DataSet);
  void Q_EquipeUsuarioAfterDelete(TDataSet& DataSet);
  void AtualizaBotaoMembro();
  void AtualizaBotaoUsuario();

  // "Equipe" with the team's code and description.
  QString IdentificaRegistro(TQuery& tabela) const override;

 private:
  TQuery& Equipe() const;
  // The team's id as a plain integer, for the look-up statements.
  qint64 IdEquipe() const;
  // Saves the team row when it is being edited and keeps it editable.
  void GravaEquipeAntes();
  void ExigeEdicao() const;
  void ReabreLista(TQuery& q);
  // The two lists' buttons: the team saved first, the look-up's value as a new row (false
  // when none was chosen); the row named in the question, deleted on Yes.
  bool AdicionaNaLista(TQuery& lista, QString (*sql)(qint64), int coluna, const QString& ordem,
                       const QString& campo);
  void ExcluiDaLista(TQuery& lista, const QString& pergunta, const QString& campo);
  void AtualizaBotoes(TSpeedButton* adiciona, TSpeedButton* exclui, const TQuery& lista);

  QPointer<TF_Equipe> m_lista;
};

// The look-ups of the detail form: managers and supervisors not yet in this team, then every
// other agent in no team; employees not yet users of this team. The id is written as a plain
// integer.
QString SqlAgentesDisponiveis(qint64 idEquipe);
QString SqlUsuariosDisponiveis(qint64 idEquipe);
