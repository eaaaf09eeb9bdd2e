#include <gtest/gtest.h>
#include <QScopeGuard>

#include "TestUtil.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/DialogRecorder.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

namespace {

QStringList g_log;

// A base form with a toolbar; its creation handler saves and replaces the descendant's click
// handler, as a report base form guards its action buttons.
class TBaseForm : public TForm {
 public:
  explicit TBaseForm(QWidget* owner) : TForm(owner) {
    setObjectName("F_Base");
    ToolBar1 = new TToolBar(this, "ToolBar1");
    B_Visualiza = new TSpeedButton(ToolBar1, "B_Visualiza", "&Visualiza");
    B_Visualiza->SetBounds(0, 0, 70, 26);
    OnCreate = [this](TObject* s) { FormCreate(s); };
    g_log << "base built";
  }
  void FormCreate(TObject*) {
    g_log << QString("base create, derived edit exists: %1")
                 .arg(findChild<QWidget*>("edtRep") ? "yes" : "no");
    saved = B_Visualiza->OnClick;
    B_Visualiza->OnClick = [this](TObject* s) { Protegido(s); };
  }
  void Protegido(TObject* sender) {
    if (busy) Abort();
    busy = true;
    const auto clear = qScopeGuard([this] { busy = false; });
    if (saved) saved(sender);
  }
  TToolBar* ToolBar1;
  TSpeedButton* B_Visualiza;
  TNotifyEvent saved;
  bool busy = false;
};

class TDerivedForm : public TBaseForm {
 public:
  explicit TDerivedForm(QWidget* owner) : TBaseForm(owner) {
    edtRep = new TEdit(this, "edtRep");
    B_Visualiza->OnClick = [this](TObject*) { B_VisualizaClick(); };
    OnCreate = [this](TObject* s) {
      FormCreate(s);  // the base's first
      g_log << "derived create";
    };
    g_log << "derived built";
  }
  void B_VisualizaClick() {
    ++runs;
    if (reenter) B_Visualiza->click();  // a second click while the action runs
    if (fail) throw Exception("falhou");
  }
  TEdit* edtRep;
  int runs = 0;
  bool reenter = false;
  bool fail = false;
};

TDerivedForm* F_Derived = nullptr;

TEST(FormCreation, HandlersRunAfterTheWholeObjectExistsBaseFirst) {
  g_log.clear();
  Application->CreateForm(F_Derived);
  EXPECT_EQ(g_log, (QStringList{"base built", "derived built",
                                "base create, derived edit exists: yes", "derived create"}));
  EXPECT_EQ(F_Derived->parentWidget(), Application->Owner());
  EXPECT_TRUE(F_Derived->isWindow());
  vcl::Free(F_Derived);
  EXPECT_EQ(F_Derived, nullptr);
}

TEST(FormCreation, ABaseFormGuardsTheDerivedHandlerItReplaced) {
  vcl::ScopedDialogRecorder dialogs;
  QStringList errors;
  Application->OnException = [&](TObject*, const Exception& e) { errors << e.Message; };
  std::unique_ptr<TDerivedForm> f(vcl::CreateForm<TDerivedForm>(nullptr));
  f->reenter = true;
  f->B_Visualiza->click();
  EXPECT_EQ(f->runs, 1);  // the second click was dropped silently
  EXPECT_TRUE(errors.isEmpty());
  f->reenter = false;
  f->fail = true;
  f->B_Visualiza->click();
  EXPECT_EQ(errors, QStringList{"falhou"});
  f->fail = false;
  f->B_Visualiza->click();  // the flag was cleared by the failure
  EXPECT_EQ(f->runs, 3);
  Application->OnException = nullptr;
}

TEST(FormCreation, ACreationHandlerThatFailsIsReportedAndTheFormStays) {
  vcl::ScopedDialogRecorder dialogs;
  struct TBad : TForm {
    explicit TBad(QWidget* o) : TForm(o) {
      OnCreate = [](TObject*) { throw Exception("arquivo ilegível"); };
    }
  };
  TBad* bad = nullptr;
  Application->CreateForm(bad);
  ASSERT_NE(bad, nullptr);
  ASSERT_EQ(dialogs.asked().size(), 1u);
  EXPECT_EQ(dialogs.last().text, "arquivo ilegível");
  vcl::Free(bad);
}

TEST(FormLife, ReleaseFreesAfterPendingEventsAndTheApplicationFreesWhatItOwns) {
  QPointer<TForm> released = vcl::CreateForm<TForm>(Application->Owner());
  QPointer<TForm> owned = vcl::CreateForm<TForm>(Application->Owner());
  int destroyed = 0;
  owned->OnDestroy = [&](TObject*) { ++destroyed; };
  released->Release();
  EXPECT_TRUE(released);
  Application->ProcessMessages();
  EXPECT_FALSE(released);
  Application->FreeOwnedForms();
  EXPECT_FALSE(owned);
  EXPECT_EQ(destroyed, 1);
}

TEST(FormModal, ModalResultEndsTheLoopAndCloseQueryMayRefuse) {
  TForm form(nullptr);
  auto* ok = new TButton(&form, "B_OK", "&OK");
  ok->ModalResult = mrOk;
  int asked = 0;
  form.OnCloseQuery = [&](TObject*, bool& canClose) {
    canClose = ++asked > 1;
    if (!canClose)
      QMetaObject::invokeMethod(
          ok, [ok] { ok->click(); }, Qt::QueuedConnection);
  };
  QMetaObject::invokeMethod(
      ok, [ok] { ok->click(); }, Qt::QueuedConnection);
  EXPECT_EQ(form.ShowModal(), mrOk);
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(form.isVisible());

  form.OnCloseQuery = nullptr;
  QMetaObject::invokeMethod(
      &form, [&form] { form.Close(); }, Qt::QueuedConnection);
  EXPECT_EQ(form.ShowModal(), mrCancel);
}

TEST(FormModal, ModelessCloseHidesOrFreesAsTheCloseHandlerSays) {
  QPointer<TForm> form = vcl::CreateForm<TForm>(Application->Owner());
  int shown = 0;
  form->OnShow = [&](TObject*) { ++shown; };
  form->Show();
  form->Show();
  EXPECT_EQ(shown, 1);
  form->OnClose = [](TObject*, TCloseAction& a) { a = caNone; };
  form->Close();
  EXPECT_TRUE(form->isVisible());
  form->OnClose = [](TObject*, TCloseAction& a) { a = caFree; };
  form->close();  // the window's close button
  EXPECT_FALSE(form->isVisible());
  Application->ProcessMessages();
  EXPECT_FALSE(form);
}

class TKeyForm : public TForm {
 public:
  TKeyForm() : TForm(nullptr) {
    KeyPreview = true;
    edt1 = new TEdit(this, "edt1");
    edt1->SetBounds(10, 10, 100, 21);
    edt2 = new TEdit(this, "edt2");
    edt2->SetBounds(10, 40, 100, 21);
    memo = new TMemo(this, "mm");
    memo->SetBounds(10, 70, 100, 60);
    PopupMenu3 = new TPopupMenu(this, "PopupMenu3");
    Sair1 = PopupMenu3->Add("Sair1", "&Sair", ShortCut(VK_ESCAPE));
    SetPopupMenu(PopupMenu3);
    resize(200, 200);
  }
  TEdit* edt1;
  TEdit* edt2;
  TMemo* memo;
  TPopupMenu* PopupMenu3;
  TMenuItem* Sair1;
};

TEST(KeyPreview, TheFormSeesKeysFirstAndMayDiscardThem) {
  TKeyForm form;
  QStringList order;
  form.OnKeyPress = [&](TObject*, QChar& key) {
    order << "form";
    if (key == QChar(13)) {
      key = QChar();
      form.SelectNext(form.ActiveControl(), true, true);
    }
  };
  form.edt1->OnKeyPress = [&](TObject*, QChar&) { order << "edit"; };
  vcltest::showActive(&form);
  form.edt1->SetFocus();
  vcltest::pressKey(Qt::Key_A, {}, "a");
  EXPECT_EQ(order, (QStringList{"form", "edit"}));
  EXPECT_EQ(form.edt1->text(), "a");
  order.clear();
  vcltest::pressEnter();
  EXPECT_EQ(order, QStringList{"form"});  // discarded: the edit never saw it
  EXPECT_EQ(form.ActiveControl(), form.edt2);
}

TEST(KeyPreview, MenuShortcutsNearestFirstAndKeyDownCanConsume) {
  TKeyForm form;
  int sair = 0, local = 0;
  form.Sair1->OnClick = [&](TObject*) { ++sair; };
  auto* editMenu = new TPopupMenu(&form, "PopupMenu1");
  editMenu->Add("Fechar1", "Fechar", ShortCut(VK_ESCAPE))->OnClick = [&](TObject*) { ++local; };
  form.edt2->SetPopupMenu(editMenu);
  vcltest::showActive(&form);
  form.edt1->SetFocus();
  vcltest::pressKey(Qt::Key_Escape);
  form.edt2->SetFocus();
  vcltest::pressKey(Qt::Key_Escape);
  EXPECT_EQ(sair, 1);
  EXPECT_EQ(local, 1);

  int f3 = 0;
  form.edt2->OnKeyDown = [&](TObject*, int& key, TShiftState) {
    if (key == VK_F3) {
      ++f3;
      key = 0;
    }
  };
  vcltest::pressKey(Qt::Key_F3, Qt::ShiftModifier);
  EXPECT_EQ(f3, 1);
}

TEST(Focus, ExitHandlersRunOnFocusMovesAndWhenTheActiveControlIsCleared) {
  TKeyForm form;
  QStringList log;
  form.edt1->OnEnter = [&](TObject*) { log << "enter edt1"; };
  form.edt1->OnExit = [&](TObject*) { log << "exit edt1"; };
  form.edt2->OnEnter = [&](TObject*) { log << "enter edt2"; };
  vcltest::showActive(&form);
  form.edt1->SetFocus();
  form.edt2->SetFocus();
  EXPECT_EQ(log, (QStringList{"enter edt1", "exit edt1", "enter edt2"}));

  form.edt1->SetFocus();
  log.clear();
  form.SetActiveControl(nullptr);
  EXPECT_EQ(log, QStringList{"exit edt1"});
  EXPECT_EQ(form.ActiveControl(), nullptr);

  // An exit check that fails stops the caller and keeps the focus.
  form.edt1->SetFocus();
  form.edt1->OnExit = [](TObject*) { throw Exception("Representante Inválido"); };
  EXPECT_THROW(form.SetActiveControl(nullptr), Exception);
  EXPECT_EQ(form.ActiveControl(), form.edt1);
}

TEST(Focus, AnExitHandlerMayPutTheFocusBack) {
  TKeyForm form;
  int entered2 = 0;
  form.edt2->OnEnter = [&](TObject*) { ++entered2; };
  form.edt1->OnExit = [&](TObject*) { form.edt1->SetFocus(); };
  vcltest::showActive(&form);
  form.edt1->SetFocus();
  form.edt2->SetFocus();
  EXPECT_EQ(form.ActiveControl(), form.edt1);
  EXPECT_EQ(entered2, 0);
}

}  // namespace
