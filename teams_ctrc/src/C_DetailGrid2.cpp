/*
 * Runs a modal form over the current row of a caller's query, through four entries: new, alter,
 * consult and delete. Each entry binds MainTable and sets the read-only flags; new, alter and
 * delete also read the user's rights and remember the row, so that a cancelled or failed action
 * can return to it. Saving and deleting meet in AplicaNaTransacao, which changes the cache,
 * applies it, runs OnCommit and commits. Closing passes through FormClose, which offers to save
 * what is still pending. The flags and m_incluido last for one showing, while m_saved lasts until
 * the next NovoRegistro.
 */
#include "teams_ctrc/C_DetailGrid2.h"

#include <QScopeGuard>

#include "core/C_Global_Form5.h"
#include "core/C_Single_Form5.h"
#include "core/U_DataModule_Library.h"
#include "core/U_Library.h"
#include "db/TDataSource.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "rtl/Exceptions.h"
#include "vcl/DBCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/Dialogs.h"
#include "vcl/GridViews.h"

TF_DetailGrid2::TF_DetailGrid2(QWidget* AOwner) : TForm(AOwner) {
  setObjectName(QStringLiteral("F_DetailGrid2"));
  SetCaption(QStringLiteral("F_DetailGrid2"));
  SetBorderStyle(bsSizeable, biSystemMenu | biMinimize);
  SetClientSize(600, 420);
  Position = poScreenCenter;
  KeyPreview = true;

  PopupMenu1 = new TPopupMenu(this, QStringLiteral("PopupMenu1"));
  Novo1 = PopupMenu1->Add(QStringLiteral("Novo1"), QStringLiteral("&Novo"), ShortCut(VK_INSERT));
  Grava1 =
      PopupMenu1->Add(QStringLiteral("Grava1"), QStringLiteral("&Grava"), ShortCut('S', ssCtrl));
  Sair1 = PopupMenu1->Add(QStringLiteral("Sair1"), QStringLiteral("&Sair"), ShortCut(VK_ESCAPE));
  N1 = PopupMenu1->AddSeparator(QStringLiteral("N1"));
  PopupMenu2 = new TPopupMenu(this, QStringLiteral("PopupMenu2"));
  Adiciona1 = PopupMenu2->Add(QStringLiteral("Adiciona1"), QStringLiteral("&Adiciona"),
                              ShortCut(VK_INSERT));
  Modifica1 = PopupMenu2->Add(QStringLiteral("Modifica1"), QStringLiteral("&Modifica"),
                              ShortCut(VK_RETURN, ssAlt));
  Exclui1 = PopupMenu2->Add(QStringLiteral("Exclui1"), QStringLiteral("&Exclui"),
                            ShortCut(VK_DELETE, ssCtrl));
  SetPopupMenu(PopupMenu1);

  siLang_F_DetailGrid2 = new TsiLang(this, QStringLiteral("siLang_F_DetailGrid2"));
  const struct {
    const char* componente;
    // Portuguese, Spanish and English, in that order, read below as UTF-8 because of the accented
    // letters.
    const char* textos[3];
  } traducoes[] = {{"Adiciona1", {"&Adiciona", "&Añade", "&Adds"}},
                   {"Exclui1", {"&Exclui", "&Borra", "&Delete"}},
                   {"Novo1", {"&Novo", "&Nuevo", "&New"}},
                   {"Sair1", {"&Sair", "&Salir", "E&xit"}}};
  for (const auto& t : traducoes)
    siLang_F_DetailGrid2->Add(QString::fromLatin1(t.componente), QStringLiteral("Caption"),
                              {QString::fromUtf8(t.textos[0]), QString::fromUtf8(t.textos[1]),
                               QString::fromUtf8(t.textos[2])});
  if (DataModule_Library)
    siLang_F_DetailGrid2->SetDispatcher(DataModule_Library->siLangDispatcher_Main);

  MontaBarraFerramentas(this, Panel_ToolBar, Panel_TopToolBar, ToolBar1);
  Bevel_Panel = new TBevel(Panel_ToolBar, QStringLiteral("Bevel_Panel"), bsBottomLine);
  Bevel_Panel->SetAlign(alBottom);
  Bevel_Panel->SetHeight(3);
  B_Novo = BotaoBarra(ToolBar1, QStringLiteral("B_Novo"), QStringLiteral("&Novo"),
                      QStringLiteral("Grava e insere um novo registro"));
  B_Grava = BotaoBarra(ToolBar1, QStringLiteral("B_Grava"), QStringLiteral("&Grava"),
                       QStringLiteral("Grava e fecha a tela"));
  B_Sair = BotaoBarra(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                      QStringLiteral("Fechar a tela"));
  ToolBar1->layoutButtons();

  B_Novo->OnClick = [this](TObject* Sender) { B_NovoClick(Sender); };
  B_Grava->OnClick = [this](TObject* Sender) { B_GravaClick(Sender); };
  B_Sair->OnClick = [this](TObject* Sender) { B_SairClick(Sender); };
  LigaMenusBotoes({{Novo1, B_Novo}, {Grava1, B_Grava}, {Sair1, B_Sair}});

  // The handlers call virtual methods through this, so a descendant's FormCreate, FormShow or
  // FormClose override runs without assigning the events again.
  OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
  // The platform has no activation event: read-only mode is switched on right after the show
  // handler, at every showing.
  OnShow = [this](TObject* Sender) {
    FormShow(Sender);
    FormActivate(Sender);
  };
  OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
  OnKeyPress = [this](TObject* Sender, QChar& Key) { FormKeyPress(Sender, Key); };
}

TF_DetailGrid2::~TF_DetailGrid2() = default;

void TF_DetailGrid2::FormCreate(TObject*) {
  OnCommit = [](bool) {};
  OnCancel = [] {};
  m_saved.clear();
}

// Resets to all denied first: if LeDireitos raises, the rights of an earlier showing do not
// survive.
void TF_DetailGrid2::LeDireitosDoUsuario() {
  Direitos = TDireitos();
  Direitos = LeDireitos();
}

// Puts back the states FormActivate recorded. SavedClass decides the cast, so it must name the
// type the object was recorded as; controls destroyed meanwhile have a null pointer and are
// skipped. Clearing the table lets the next read-only showing record afresh.
void TF_DetailGrid2::RestauraObjetos() {
  for (const TSavedObject& s : m_saved) {
    QObject* o = s.SavedObject.data();
    if (!o) continue;
    if (s.SavedClass == QLatin1String("TSpeedButton")) {
      static_cast<TSpeedButton*>(o)->SetEnabled(s.Enabled);
    } else if (s.SavedClass == QLatin1String("TMenuItem")) {
      static_cast<TMenuItem*>(o)->SetEnabled(s.Enabled);
    } else if (s.SavedClass == QLatin1String("TDBGrid")) {
      static_cast<TDBGrid*>(o)->SetReadOnly(s.ReadOnly);
    } else if (s.SavedClass == QLatin1String("TcxGridDBTableView")) {
      static_cast<TcxGridDBTableView*>(o)->SetEditing(!s.ReadOnly);
    }
  }
  m_saved.clear();
}

void TF_DetailGrid2::ExibeModal() {
  ShowModal();
  // A form closed without changes leaves the row in edit or insert, because FormClose then asks
  // nothing. The open edit is dropped here so the list gets its query back in browse state.
  if (MainTable && (MainTable->State() == dsEdit || MainTable->State() == dsInsert)) {
    MainTable->Cancel();
    VoltaALinha();
  }
}

// A closed or null query leaves a null bookmark, so no row from an earlier action is kept.
void TF_DetailGrid2::GuardaLinha(TQuery* tabela) {
  m_linhaAntes = tabela && tabela->Active() ? tabela->GetBookmark() : TBookmark{};
}

// Moves only in browse state, so an edit still open is not disturbed, and only if the remembered
// row still exists.
void TF_DetailGrid2::VoltaALinha() {
  if (MainTable && MainTable->State() == dsBrowse && MainTable->BookmarkValid(m_linhaAntes))
    MainTable->GotoBookmark(m_linhaAntes);
}

// Three stages count as inserting: the row still being typed, the row posted to the cache but not
// yet applied, and the row this showing already saved, recognised by the bookmark Grava kept.
bool TF_DetailGrid2::EmInclusao() const {
  if (!MainTable || !MainTable->Active()) return false;
  if (MainTable->State() == dsInsert || MainTable->UpdateStatus() == usInserted) return true;
  return !m_incluido.IsNull() && MainTable->GetBookmark() == m_incluido;
}

QString TF_DetailGrid2::IdentificaRegistro(TQuery&) const {
  return {};
}

void TF_DetailGrid2::NovoRegistro(TQuery*& MTable) {
  // Rights come first: a refusal raises before MainTable or any control has changed.
  LeDireitosDoUsuario();
  ExigeDireito(Direitos, TOperacao::Inclusao);
  RestauraObjetos();
  MainTable = MTable;
  // Must precede Novo, since the insert leaves the row the list was on.
  GuardaLinha(MainTable);
  m_incluido = {};
  SaveObjectsNow = false;
  m_somenteLeitura = false;
  m_consulta = false;
  Novo();
  ExibeModal();
}

// Missing update rights raise nothing here; the record opens read-only instead. SaveObjectsNow
// asks FormActivate to disable the controls once, while m_somenteLeitura stays set so that Grava
// and FormClose keep refusing.
void TF_DetailGrid2::AlteraRegistro(TQuery*& MTable) {
  MainTable = MTable;
  GuardaLinha(MainTable);
  m_incluido = {};
  LeDireitosDoUsuario();
  SaveObjectsNow = NO_Update();
  m_somenteLeitura = NO_Update();
  m_consulta = false;
  Altera();
  ExibeModal();
}

// The row is never put in edit, so plain ShowModal is enough. The guard re-enables the buttons and
// ends the consultation even when the showing raises.
void TF_DetailGrid2::ConsultaRegistro(TQuery*& MTable) {
  MainTable = MTable;
  m_incluido = {};
  m_consulta = true;
  for (TSpeedButton* b : {B_Grava, B_Novo})
    b->SetEnabled(false);
  for (TMenuItem* m : {Grava1, Novo1})
    m->SetEnabled(false);
  const auto reabilita = qScopeGuard([this] {
    m_consulta = false;
    for (TSpeedButton* b : {B_Grava, B_Novo})
      b->SetEnabled(true);
    for (TMenuItem* m : {Grava1, Novo1})
      m->SetEnabled(true);
  });
  ShowModal();
}

void TF_DetailGrid2::FormActivate(TObject*) {
  if (!SaveObjectsNow) return;
  // Recorded once: a second read-only showing must not take the states the first one left.
  const bool gravar = m_saved.empty();
  // The search covers all descendants, including controls a derived form adds. B_Sair and Sair1
  // are left out so the form can still be closed.
  for (QObject* o : findChildren<QObject*>()) {
    TSavedObject s;
    s.SavedObject = o;
    if (auto* b = dynamic_cast<TSpeedButton*>(o);
        b && b->ClassName() == QLatin1String("TSpeedButton")) {
      if (b == B_Sair) continue;
      s.SavedClass = QStringLiteral("TSpeedButton");
      s.Enabled = b->Enabled();
      b->SetEnabled(false);
    } else if (auto* m = dynamic_cast<TMenuItem*>(o)) {
      if (m == Sair1) continue;
      s.SavedClass = QStringLiteral("TMenuItem");
      s.Enabled = m->Enabled();
      m->SetEnabled(false);
    } else if (auto* g = dynamic_cast<TDBGrid*>(o);
               g && g->ClassName() == QLatin1String("TDBGrid")) {
      s.SavedClass = QStringLiteral("TDBGrid");
      s.ReadOnly = g->ReadOnly();
      g->SetReadOnly(true);
    } else if (auto* v = dynamic_cast<TcxGridDBTableView*>(o)) {
      // The grid pack's views too: an editable column (a check box) must not store a change.
      s.SavedClass = QStringLiteral("TcxGridDBTableView");
      s.ReadOnly = v->table()->ReadOnly();
      v->SetEditing(false);
    } else {
      continue;
    }
    if (gravar) m_saved.push_back(s);
  }
  SaveObjectsNow = false;
}

// The right is checked again because B_NovoClick arrives here without passing NovoRegistro. A user
// with update but no insert rights who clicks it on an existing record has the change saved, then
// is refused the new one.
void TF_DetailGrid2::Novo() {
  ExigeDireito(Direitos, TOperacao::Inclusao);
  MainTable->Insert();
}

void TF_DetailGrid2::Altera() {
  if (MainTable) MainTable->Edit();
}

// Cancel drops the edit in progress and CancelUpdates the changes already posted to the cache.
void TF_DetailGrid2::Cancela() {
  if (!MainTable) return;
  MainTable->Cancel();
  MainTable->CancelUpdates();
  // A dropped insert or a refused change must not leave the list on another row.
  VoltaALinha();
}

void TF_DetailGrid2::Grava() {
  if (!MainTable) return;
  // Runs before the checks and the post, so a value the field's exit handler sets is saved too,
  // and an exception from it stops the save.
  ExecutaOnExit();
  if (SomenteLeitura())
    throw Exception(QStringLiteral("O registro está aberto somente para consulta."));
  // Completing the record this showing inserted is part of inserting it.
  const bool inclusao = EmInclusao();
  ExigeDireito(Direitos, inclusao ? TOperacao::Inclusao : TOperacao::Alteracao);
  AplicaNaTransacao(false);
  // Applying clears the inserted status, so the bookmark takes its place. With insert but no
  // update rights, a first save marks the row here and a second save of it is still checked as an
  // insert.
  if (inclusao) m_incluido = MainTable->GetBookmark();
  GuardaLinha(MainTable);
}

void TF_DetailGrid2::ExcluiRegistro(TQuery*& MTable) {
  LeDireitosDoUsuario();
  ExigeDireito(Direitos, TOperacao::Exclusao);
  // The clerk sees which record goes before saying yes.
  QString pergunta = QStringLiteral("Deseja excluir registro?");
  if (const QString registro = MTable ? IdentificaRegistro(*MTable) : QString();
      !registro.isEmpty())
    pergunta += QStringLiteral("\n\n") + registro;
  // Closing the question without answering counts as No, and MainTable is still untouched at that
  // point.
  if (MessageDlg(pergunta, mtConfirmation, {mbYes, mbNo}) != mrYes) return;
  MainTable = MTable;
  GuardaLinha(MainTable);
  AplicaNaTransacao(true);
}

// The order matters: the change goes to the cache, then to the database, then OnCommit does its
// work inside the same transaction, so an exception from it undoes the row as well. The exception
// is raised again after the clean-up, so callers such as B_GravaClick stop.
void TF_DetailGrid2::AplicaNaTransacao(bool exclusao) {
  TDatabase* db = MainTable->Database();
  // A savepoint when a transaction is already open: only this change is ever ended here.
  db->StartTransaction();
  try {
    if (exclusao)
      MainTable->Delete();
    else
      MainTable->Post();
    MainTable->ApplyUpdates();
    if (OnCommit) OnCommit(exclusao);
    db->Commit();
  } catch (...) {
    if (db->InTransaction()) db->Rollback();
    // A failed save stays to be mended; a failed deletion drops every cached change.
    if (exclusao)
      Cancela();
    else
      Altera();
    throw;
  }
  // Only after the commit: until then the cache must still hold the change, so that a failed save
  // can be tried again.
  MainTable->CommitUpdates();
}

// Does by hand what leaving the focused TDBEdit would do. The handler is detached while the focus
// goes away, so it runs once, by direct call, and its exception reaches Grava. The guard
// reattaches it and returns the focus in either case.
void TF_DetailGrid2::ExecutaOnExit() {
  QWidget* focado = ActiveControl();
  auto* edit = dynamic_cast<TDBEdit*>(focado);
  if (!edit) return;
  TNotifyEvent saida = edit->OnExit;
  edit->OnExit = nullptr;
  const auto religa = qScopeGuard([edit, saida] {
    edit->OnExit = saida;
    if (edit->CanFocus()) edit->SetFocus();
  });
  SetActiveControl(nullptr);
  if (saida) saida(edit);
}

void TF_DetailGrid2::FormShow(TObject*) {
  // Focusing is a convenience, so a failure in it does not keep the form from opening.
  try {
    auto* c = FirstTabField ? vcl::Control::of(FirstTabField) : nullptr;
    // The form is not on screen yet when it shows: the field takes the focus as it opens.
    if (c && c->Enabled() && FirstTabField->isVisibleTo(this) && c->TabStop()) c->SetFocus();
  } catch (...) {
  }
}

void TF_DetailGrid2::FormClose(TObject*, TCloseAction& Action) {
  if (!MainTable || SomenteLeitura() || !MainTable->CachedUpdates()) return;
  // Without the right that Grava would demand, the question is not asked, since answering Yes
  // could only be refused.
  if (EmInclusao() ? NO_Insert() : NO_Update()) return;
  // What is being typed counts as a change; a text its field refuses keeps the form open.
  if (auto* edit = dynamic_cast<TDBEdit*>(ActiveControl())) edit->UpdateRecord();
  // UpdatesPending sees rows already posted to the cache; RegistroAlterado sees the edit not yet
  // posted.
  if (!MainTable->UpdatesPending() && !RegistroAlterado(MainTable)) return;
  const int resposta = MessageDlg(QStringLiteral("Dados alterados. Deseja gravar o registro?"),
                                  mtConfirmation, {mbYes, mbNo, mbCancel});
  if (resposta == mrYes)
    Grava();
  else if (resposta == mrNo)
    Cancela();
  else
    Action = caNone;
}

// Enter acts like Tab: next column in a grid, next control elsewhere. The key is cleared so the
// control does not handle it too; a memo keeps it for its line break.
void TF_DetailGrid2::FormKeyPress(TObject*, QChar& Key) {
  if (Key != QChar(13)) return;
  QWidget* focado = ActiveControl();
  vcl::Control* controle = focado ? vcl::Control::owning(focado) : nullptr;
  if (controle && controle->ClassName() == QLatin1String("TDBGrid")) {
    Key = QChar();
    SelecionaProximaColuna(controle->widget());
    return;
  }
  if (controle && controle->InheritsFrom(QStringLiteral("TCustomMemo"))) return;
  Key = QChar();
  SelectNext(focado, true, true);
}

void TF_DetailGrid2::B_NovoClick(TObject* Sender) {
  Grava();
  Novo();
  // Returns the focus to the first field and, the method being virtual, repeats a descendant's own
  // set-up for the new record.
  FormShow(Sender);
}

void TF_DetailGrid2::B_GravaClick(TObject*) {
  // A failed save raises before Close, so the form stays open with what was typed.
  Grava();
  Close();
}

void TF_DetailGrid2::B_SairClick(TObject*) {
  Close();
}

// Blobs are judged by their modified flag, other fields by their text. In edit, a stored null
// against an empty text is no change, while "A" against "B" is. In insert, one non-null field is
// enough, even one filled by a default rather than typed.
bool RegistroAlterado(TQuery* Query) {
  if (!Query || !Query->Active() || Query->IsEmpty()) return false;
  for (TField* f : Query->Fields()) {
    if (f->IsBlob()) {
      if (f->Modified()) return true;
    } else if (Query->State() == dsEdit) {
      const QString antes = f->OldValue().IsNull() ? QString() : f->OldValue().AsString();
      if (f->AsString() != antes) return true;
    } else if (Query->State() == dsInsert) {
      if (!f->IsNull()) return true;
    }
  }
  return false;
}
