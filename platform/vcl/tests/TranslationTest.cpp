/*
 * Checks that a language change reaches captions, hints and dialog texts, that an .ini file can
 * override named resource strings, and that a date box holds either a real date or none. Dialog
 * texts and resource strings are read through free functions, so they outlive a single form; the
 * first two tests therefore end with language 1 active and the localizer off. The date tests drive
 * the box through its setters, its signals, typed keys with focus changes, and its calendar.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "vcl/Buttons.h"
#include "vcl/DateEdit.h"
#include "vcl/DialogRecorder.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/Translation.h"

namespace {

TEST(Translator, TheDispatcherSwitchesCaptionsHintsAndDialogTexts) {
  // Declared before the form so that it is destroyed after it: the TsiLang created on the form is
  // attached to this dispatcher.
  TsiLangDispatcher dispatcher(nullptr, "siLangDispatcher_Main");
  TForm form(nullptr);
  form.setObjectName("F_Print_Form5");
  auto* b = new TSpeedButton(&form, "B_Sair", "&Sair");
  auto* menu = new TPopupMenu(&form, "PopupMenu1");
  TMenuItem* sair1 = menu->Add("Sair1", "&Sair");
  auto* lang = new TsiLang(&form, "siLang_F_Print_Form5");
  lang->Add("", "Caption", {"Relatorio", "Reporte", "Report"});
  // The texts stand in language order counted from 1, so language 2 picks "&Salir" and language 3
  // "E&xit".
  lang->Add("B_Sair", "Caption", {"&Sair", "&Salir", "E&xit"});
  lang->Add("B_Sair", "Hint", {"Fechar a janela", "Cierre la ventana", "Close the window"});
  lang->Add("Sair1", "Caption", {"&Sair", "&Salir", "E&xit"});
  lang->Add("Q_Relatorio", "SQL", {"select 1", "select 2", "select 3"});  // data: refused
  // A copy of the current texts with two entries changed; the live texts stay as they are, which
  // is why original can still be taken from them afterwards.
  vcl::DialogTexts es = vcl::dialogTexts();
  es.captions[mtWarning] = "Advertencia";
  es.buttons[mbYes] = "&Sí";
  const vcl::DialogTexts original = vcl::dialogTexts();
  lang->SetDialogTexts(2, es);
  lang->SetDialogTexts(1, original);
  lang->SetDispatcher(&dispatcher);
  // No SetActiveLanguage call has been made yet: the form already has its first-language caption
  // once the dispatcher is attached.
  EXPECT_EQ(form.Caption(), "Relatorio");

  dispatcher.SetActiveLanguage(2);
  EXPECT_EQ(form.Caption(), "Reporte");
  EXPECT_EQ(b->Caption(), "&Salir");
  EXPECT_EQ(b->Hint(), "Cierre la ventana");
  EXPECT_EQ(sair1->Caption(), "&Salir");
  EXPECT_EQ(vcl::dialogCaption(mtWarning), "Advertencia");
  EXPECT_EQ(vcl::buttonText(mbYes), "&Sí");

  dispatcher.SetActiveLanguage(3);
  EXPECT_EQ(b->Caption(), "E&xit");
  dispatcher.SetActiveLanguage(7);  // no such language: nothing changes
  EXPECT_EQ(dispatcher.ActiveLanguage(), 3);
  // Going back to language 1 must restore "Aviso" from the original texts registered for it, not
  // merely stop using the Spanish ones.
  dispatcher.SetActiveLanguage(1);
  EXPECT_EQ(b->Caption(), "&Sair");
  EXPECT_EQ(vcl::dialogCaption(mtWarning), "Aviso");
  // The property was added as "SQL" and is asked for here as "sql": the test for data properties
  // ignores case.
  EXPECT_TRUE(TsiLang::IsDataProperty("sql"));
}

TEST(Localizer, FilePresentLoadsTheSecondSectionAbsentRaises) {
  QTemporaryDir dir;
  const QString path = QDir(dir.path()).filePath("traducaodevexpress.ini");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(
      "[English]\ncxSGridNoDataInfoText=<No data to display>\n"
      "[Portuguese (Brazil)]\ncxSGridNoDataInfoText=<Nenhum dado para exibir>\n");
  // Closed before loading so that the buffered text is on disk when the localizer reads the file.
  f.close();
  TcxLocalizer loc(nullptr, "cxLocalizer");
  loc.LoadFromFile(path);
  EXPECT_EQ(loc.Languages(), (QStringList{"English", "Portuguese (Brazil)"}));
  // Loading alone changes nothing; the file's strings are used only once the localizer is active.
  EXPECT_EQ(vcl::resourceString("cxSGridNoDataInfoText", "fallback"), "fallback");
  // Sections count from 0, unlike the dispatcher's languages, so 1 is "Portuguese (Brazil)".
  loc.SetLanguageIndex(1);
  loc.SetActive(true);
  EXPECT_EQ(vcl::resourceString("cxSGridNoDataInfoText", "fallback"), "<Nenhum dado para exibir>");
  EXPECT_EQ(vcl::resourceString("other", "fallback"), "fallback");
  loc.SetActive(false);
  EXPECT_EQ(vcl::resourceString("cxSGridNoDataInfoText", "fallback"), "fallback");

  TcxLocalizer missing(nullptr, "cxLocalizer2");
  EXPECT_THROW(missing.LoadFromFile(QDir(dir.path()).filePath("none.ini")), Exception);
  // A failed load leaves the localizer inactive, so the program goes on with its fallback texts.
  EXPECT_FALSE(missing.Active());
  EXPECT_TRUE(vcl::localizerFilePath().endsWith("/traducaodevexpress.ini"));
}

TEST(DateEdit, EmptyStateNoTimePartAndBadEntriesUndone) {
  TForm form(nullptr);
  TcxDateEdit edt(&form, "edtDataFatIni");
  EXPECT_TRUE(edt.IsEmpty());
  EXPECT_TRUE(edt.EditValue().IsNull());
  // The 15:30 is dropped: Date() below equals the bare day, so comparisons with EncodeDate hold.
  edt.SetDate(EncodeDateTime(2024, 2, 29, 15, 30, 0));
  EXPECT_EQ(edt.text(), "29/02/2024");
  EXPECT_EQ(edt.Date(), EncodeDate(2024, 2, 29));
  edt.SetText("31/02/2024");  // impossible: back to the last good date
  EXPECT_EQ(edt.Date(), EncodeDate(2024, 2, 29));
  edt.SetText("01/03/2024");
  EXPECT_EQ(edt.Date(), EncodeDate(2024, 3, 1));
  edt.Clear();
  EXPECT_TRUE(edt.IsEmpty());
  EXPECT_TRUE(edt.Date().IsZero());
}

TEST(DateEdit, ATypedImpossibleDateIsRefusedWithAMessage) {
  TForm form(nullptr);
  TcxDateEdit edt(&form, "edtDataFatIni");
  edt.SetDate(EncodeDate(2026, 2, 1));
  vcl::ScopedDialogRecorder dialogs;
  // Queued beforehand because the message is answered while the emit below is still running.
  dialogs.answer(mrOk);
  // Qt's setText, unlike SetText in the test above, leaves the impossible date standing in the
  // box; it is checked when editing finishes, and the message can quote it.
  edt.setText("31/02/2026");
  emit edt.editingFinished();  // the user leaves the field
  ASSERT_EQ(dialogs.asked().size(), 1u);
  EXPECT_EQ(dialogs.last().text, "\"31/02/2026\" não é uma data válida.");
  EXPECT_EQ(dialogs.last().type, mtError);
  EXPECT_EQ(edt.Date(), EncodeDate(2026, 2, 1));
}

// Typed key by key and left with Tab, as a clerk does: Qt sends no editingFinished for a half
// typed date, yet it is refused as an impossible one is; until it is left it reads as empty.
TEST(DateEdit, WhatIsTypedAndLeftIsADateOrRefused) {
  struct Case {
    const char* start;  // the date before, "" for none
    const char* keys;
    const char* shown;  // while typing
    const char* after;  // once left
    const char* told;   // the message, "" for none
  };
  // Typing 0112 fills day and month and leaves the year blank, "01/12/____". Leaving the box then
  // brings back the date held before, or the blank mask if there was none. A box emptied
  // completely is accepted as having no date, without a message.
  const Case cases[] = {
      {"01/02/2026", "0112", "01/12/____", "01/02/2026", "\"01/12/____\" não é uma data válida."},
      {"", "0112", "01/12/____", "__/__/____", "\"01/12/____\" não é uma data válida."},
      {"01/02/2026", "31022026", "31/02/2026", "01/02/2026",
       "\"31/02/2026\" não é uma data válida."},
      {"01/02/2026", "01122026", "01/12/2026", "01/12/2026", ""},
      {"01/02/2026", "", "__/__/____", "__/__/____", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TForm form(nullptr);
    auto* edt = new TcxDateEdit(&form, "edtDataFatIni");
    edt->SetBounds(10, 10, 116, 21);
    // The second box gives Tab somewhere to go, so that an accepted entry can be told from a
    // refused one by where the focus ends.
    auto* outro = new TcxDateEdit(&form, "edtDataFatFim");
    outro->SetBounds(130, 10, 116, 21);
    edt->SetText(c.start);
    form.Show();
    // A widget gets keyboard focus only in the active window; without this the focus check below
    // would stop the test.
    QApplication::setActiveWindow(&form);
    edt->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), edt);
    // A new recorder for each case, so that asked() counts only the messages of this one.
    vcl::ScopedDialogRecorder dialogs;
    dialogs.answer(mrOk);
    // Emptied first so that the keys fill the mask from its start instead of mixing with the
    // starting date.
    edt->clear();
    QTest::keyClicks(edt, c.keys);
    EXPECT_EQ(edt->displayText(), c.shown);
    // True just for the row typed as 01122026: the refused rows have a message and the last row
    // has no keys. While a refused entry is still being typed, the box already reports no date.
    const bool date = QString(c.told).isEmpty() && !QString(c.keys).isEmpty();
    EXPECT_EQ(edt->IsEmpty(), !date);
    EXPECT_EQ(edt->Date().IsZero(), !date);
    EXPECT_EQ(edt->EditValue().IsNull(), !date);
    QTest::keyClick(edt, Qt::Key_Tab);
    EXPECT_EQ(edt->displayText(), c.after);
    if (*c.told) {
      ASSERT_EQ(dialogs.asked().size(), 1u);
      EXPECT_EQ(dialogs.last().text, c.told);
      EXPECT_EQ(QApplication::focusWidget(), edt) << "back in the box to type it again";
    } else {
      EXPECT_TRUE(dialogs.asked().empty());
      EXPECT_EQ(QApplication::focusWidget(), outro);
    }
  }
}

TEST(DateEdit, TheCalendarDropDownSetsTheDate) {
  TForm form(nullptr);
  TcxDateEdit edt(&form, "edtDataFatFim");
  edt.SetDate(EncodeDate(2026, 3, 10));
  form.Show();
  auto* drop = edt.findChild<QAction*>("Calendario");
  ASSERT_NE(drop, nullptr);
  drop->trigger();
  auto* calendar = edt.findChild<QCalendarWidget*>("Calendar");
  ASSERT_NE(calendar, nullptr);
  // The calendar opens on the date in the box, not on today.
  EXPECT_EQ(calendar->selectedDate(), QDate(2026, 3, 10));
  // Emitted by hand in place of a mouse click on a day; the box must take its new date from this
  // signal.
  emit calendar->clicked(QDate(2026, 3, 31));
  EXPECT_EQ(edt.Date(), EncodeDate(2026, 3, 31));
}

}  // namespace
