#pragma once

#include <QPointer>

#include <functional>
#include <vector>

#include "db/TQuery.h"
#include "teams_ctrc/Direitos.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/Translation.h"

// A control disabled (or a grid made read-only) while the form shows a record read-only.
struct TSavedObject {
  QPointer<QObject> SavedObject;
  QString SavedClass;
  bool Enabled = false;
  bool ReadOnly = false;
  TNotifyEvent OnShow;
};

// Record-detail base form: inserts, edits, shows or deletes the current record of the caller's
// list query, each save in its own transaction (a savepoint inside one already open, so work
// the form did not start is never committed or rolled back). Without update rights the
// record shows read-only.
class TF_DetailGrid2 : public TForm {
 public:
  explicit TF_DetailGrid2(QWidget* AOwner);
  ~TF_DetailGrid2() override;
  QString ClassName() const override { return QStringLiteral("TF_DetailGrid2"); }
  bool InheritsFrom(const QString& name) const override {
    return name == QLatin1String("TF_DetailGrid2") || name == QLatin1String("TForm");
  }

  TPopupMenu* PopupMenu1;
  TMenuItem* Novo1;
  TMenuItem* Grava1;
  TMenuItem* Sair1;
  TMenuItem* N1;
  TPopupMenu* PopupMenu2;
  TMenuItem* Adiciona1;
  TMenuItem* Modifica1;
  TMenuItem* Exclui1;
  TsiLang* siLang_F_DetailGrid2;
  TPanel* Panel_ToolBar;
  TBevel* Bevel_Panel;
  TPanel* Panel_TopToolBar;
  TToolBar* ToolBar1;
  TSpeedButton* B_Novo;
  TSpeedButton* B_Grava;
  TSpeedButton* B_Sair;

  QPointer<TQuery> MainTable;
  QPointer<QWidget> FirstTabField;
  TDireitos Direitos;
  bool NO_Insert() const { return Direitos.NO_Insert; }
  bool NO_Update() const { return Direitos.NO_Update; }
  bool NO_Delete() const { return Direitos.NO_Delete; }
  std::function<void(bool exclusao)> OnCommit;
  std::function<void()> OnCancel;

  void NovoRegistro(TQuery*& MTable);
  void AlteraRegistro(TQuery*& MTable);
  void ConsultaRegistro(TQuery*& MTable);
  void ExcluiRegistro(TQuery*& MTable);

  virtual void Novo();
  void Altera();
  virtual void Grava();
  void Cancela();
  void ExecutaOnExit();

  // Whether a save now completes a record this showing inserted: still unsaved, or saved by
  // it and being completed (a team given its members). A record stored before is changed.
  bool EmInclusao() const;

  // Whether the record shows read-only (no update rights, or a consultation): nothing on the
  // form may change data.
  bool SomenteLeitura() const { return m_somenteLeitura || m_consulta; }

  virtual void FormCreate(TObject* Sender);
  virtual void FormShow(TObject* Sender);
  void FormActivate(TObject* Sender);
  virtual void FormClose(TObject* Sender, TCloseAction& Action);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void FormKeyPress(TObject* Sender, QChar& Key);
  void B_NovoClick(TObject* Sender);
  void B_GravaClick(TObject* Sender);
  void B_SairClick(TObject* Sender);

  // How the delete question names the current record of the table; empty: not named.
  virtual QString IdentificaRegistro(TQuery& tabela) const;

  // The table of controls disabled for read-only mode (entry 0 keeps the show handler).
  const std::vector<TSavedObject>& SavedObjects() const { return m_saved; }

 private:
  void RestauraObjetos();
  void LeDireitosDoUsuario();
  void ExibeModal();
  // Posts or deletes MainTable's current record and applies it in a transaction of its own.
  void AplicaNaTransacao(bool exclusao);
  // The row selected when an action began, for the list to show it again if the action fails.
  void GuardaLinha(TQuery* tabela);
  void VoltaALinha();

  std::vector<TSavedObject> m_saved;
  bool SaveObjectsNow = false;
  bool m_somenteLeitura = false;
  bool m_consulta = false;
  TBookmark m_linhaAntes;
  TBookmark m_incluido;
};

// Whether the current record of an open query differs from its stored values; opens no
// query. A null and an empty text count as the same.
bool RegistroAlterado(TQuery* Query);
