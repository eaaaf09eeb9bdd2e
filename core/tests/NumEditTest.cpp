#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTest>

#include "core/NumEdit.h"
#include "testsupport/CheckWindow.h"
#include "vcl/Application.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace {

constexpr char16_t kBack = 8;
constexpr char16_t kColar = 22;

TEST(NumEdit, KeystrokeTable) {
  struct Caso {
    const char* nome;
    const char* texto;
    int cursor, selInicio, selTamanho;
    char16_t tecla;
    int decimals;
    const char* resultado;
    int cursorFinal;
    bool beep;
  };
  const Caso casos[] = {
      {"digit typed at the caret", "12", 1, 0, 0, u'5', 2, "152", 2, false},
      {"digit replaces the selection", "1234", 0, 1, 2, u'9', 2, "194", 2, false},
      {"letter refused", "12", 2, 0, 0, u'a', 2, "12", 2, true},
      {"blank refused", "12", 2, 0, 0, u' ', 2, "12", 2, true},
      {"comma cuts what exceeds the places", "12345", 2, 0, 0, u',', 2, "12,34", 3, false},
      {"point is the separator too", "12345", 2, 0, 0, u'.', 2, "12,34", 3, false},
      {"separator at the end", "12", 2, 0, 0, u',', 2, "12,", 3, false},
      {"second separator moves the caret", "12,34", 2, 0, 0, u'.', 2, "12,34", 3, false},
      {"separator over the whole text", "12,34", 5, 0, 5, u',', 2, ",", 1, false},
      {"separator without places", "12", 2, 0, 0, u',', 0, "12", 2, true},
      {"full places: the digit pushes the last out", "12,34", 3, 0, 0, u'5', 2, "12,53", 4, false},
      {"full places at the end", "12,34", 5, 0, 0, u'5', 2, "12,34", 5, true},
      {"digit before the separator is free", "12,34", 1, 0, 0, u'5', 2, "152,34", 2, false},
      {"free place after the separator", "12,3", 4, 0, 0, u'5', 2, "12,35", 5, false},
      {"backspace is not limited", "12,34", 5, 0, 0, kBack, 2, "12,3", 4, false},
      {"backspace deletes the selection", "12,34", 0, 0, 3, kBack, 2, "34", 0, false},
      {"minus makes it negative", "15", 1, 0, 0, u'-', 2, "-15", 2, false},
      {"minus again makes it positive", "-15", 2, 0, 0, u'-', 2, "15", 1, false},
      {"minus on zero does nothing", "0", 1, 0, 0, u'-', 2, "0", 1, false},
      {"minus replaces the whole text", "15", 2, 0, 2, u'-', 2, "-", 1, false},
      {"nothing before the minus sign", "-15", 0, 0, 0, u'1', 2, "-15", 0, true},
      {"backspace before the minus sign", "-15", 0, 0, 0, kBack, 2, "-15", 0, true},
      {"minus before the sign toggles", "-15", 0, 0, 0, u'-', 2, "15", 0, false},
      {"digit over a selected negative", "-15", 0, 0, 3, u'7', 2, "7", 1, false},
      {"a sixteenth digit refused", "999999999999999", 15, 0, 0, u'9', 0, "999999999999999", 15,
       true},
      {"places count as digits", "9999999999999,99", 16, 0, 0, u'9', 3, "9999999999999,99", 16,
       true},
      {"leading zeros are no digits", "0,00000000000000123", 19, 0, 0, u'4', 30,
       "0,000000000000001234", 20, false},
      {"the fifteenth digit over a selection", "999999999999999", 14, 14, 1, u'1', 0,
       "999999999999991", 15, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const TNumEditResultado r =
        FiltraTeclaNumEdit({QString::fromUtf8(c.texto), c.cursor, c.selInicio, c.selTamanho},
                           QChar(c.tecla), c.decimals, u',');
    EXPECT_EQ(r.texto, QString::fromUtf8(c.resultado));
    EXPECT_EQ(r.cursor, c.cursorFinal);
    EXPECT_EQ(r.beep, c.beep);
    EXPECT_FALSE(r.repassa);
  }
  const TNumEditResultado cola = FiltraTeclaNumEdit({"12", 2, 0, 0}, QChar(kColar), 2, u',');
  EXPECT_TRUE(cola.repassa);
  EXPECT_FALSE(cola.beep);
}

TEST(NumEdit, ValueTable) {
  struct Caso {
    const char* texto;
    double valor;
  };
  const Caso casos[] = {
      {"-0,5", -0.5}, {"1.2.3", 123},       {"1,2,3", 1.23}, {"", 0},       {"abc", 0},
      {"-", 0},       {"1.234,50", 1234.5}, {"-0", 0},       {"12-3", 123}, {"-1.234,5", -1234.5},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    EXPECT_DOUBLE_EQ(ValorNumEdit(QString::fromUtf8(c.texto), u','), c.valor);
  }
  EXPECT_EQ(TextoNumEdit(1234.5, 2, true), QStringLiteral("1.234,50"));
  EXPECT_EQ(TextoNumEdit(1234.5, 2, false), QStringLiteral("1234,50"));
  EXPECT_EQ(TextoNumEdit(-1234567.125, 0, true), QStringLiteral("-1.234.567"));
  EXPECT_EQ(TextoNumEdit(0.005, 2, false), QStringLiteral("0,01"));
}

TEST(NumEdit, ControlKeepsTheTextAndShowsSeparatorsUnfocused) {
  TNumEdit e(nullptr, QStringLiteral("edtRep"));
  e.SetValue(1234.5);
  EXPECT_EQ(e.Text(), QStringLiteral("1234,50"));
  EXPECT_EQ(e.TextoExibido(), QStringLiteral("1.234,50"));
  e.SetShowSeparator(false);
  EXPECT_EQ(e.TextoExibido(), QStringLiteral("1234,50"));
  e.SetDecimals(0);
  EXPECT_EQ(e.Text(), QStringLiteral("1235"));
  e.SetText(QStringLiteral("edtRep"));
  EXPECT_EQ(e.Value(), 0) << "the name stands for zero";

  // Keys reach the control through its own key handling.
  e.SetDecimals(2);
  e.SetValue(12.34);
  e.setCursorPosition(5);
  const int beeps = vcl::beepCount();
  QKeyEvent cinco(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
  QApplication::sendEvent(&e, &cinco);
  EXPECT_EQ(e.Text(), QStringLiteral("12,34"));
  EXPECT_EQ(vcl::beepCount(), beeps + 1);
  QKeyEvent menos(QEvent::KeyPress, Qt::Key_Minus, Qt::NoModifier, QStringLiteral("-"));
  QApplication::sendEvent(&e, &menos);
  EXPECT_EQ(e.Text(), QStringLiteral("-12,34"));
  EXPECT_DOUBLE_EQ(e.Value(), -12.34);

  // A paste of more digits than the value keeps exactly is refused: the text stays.
  e.SetDecimals(0);
  e.SetValue(7);
  e.selectAll();
  QApplication::clipboard()->setText(QStringLiteral("99999999999999999"));
  QKeyEvent cola(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
  QApplication::sendEvent(&e, &cola);
  EXPECT_EQ(e.Text(), QStringLiteral("7"));
  EXPECT_EQ(vcl::beepCount(), beeps + 2);
  QApplication::clipboard()->setText(QStringLiteral("4294967306"));
  QApplication::sendEvent(&e, &cola);
  EXPECT_EQ(e.Text(), QStringLiteral("4294967306"));
  EXPECT_EQ(e.Value(), 4294967306.0);
}

TEST(NumEdit, RangeCheckOnLeavingKeepsTheFocusAndSkipsTheExitEvent) {
  TNumEdit e(nullptr, QStringLiteral("edtRep"));
  int foraDaFaixa = 0, saidas = 0;
  e.OnExit = [&](TObject*) { ++saidas; };
  auto sai = [&] { static_cast<vcl::Control&>(e).OnExit(&e); };

  e.SetValue(-5);
  sai();
  EXPECT_EQ(saidas, 1) << "no range: any value leaves";

  e.SetMinValue(1);
  e.SetMaxValue(10);
  e.SetValue(11);
  const int beeps = vcl::beepCount();
  sai();
  EXPECT_EQ(saidas, 1);
  EXPECT_EQ(vcl::beepCount(), beeps + 1) << "no handler: a beep";
  EXPECT_EQ(e.selectedText(), e.Text());

  e.OnOutOfRange = [&](TObject* s) {
    EXPECT_EQ(s, &e);
    ++foraDaFaixa;
  };
  sai();
  EXPECT_EQ(foraDaFaixa, 1);
  EXPECT_EQ(vcl::beepCount(), beeps + 1);

  for (double dentro : {1.0, 10.0}) {
    e.SetValue(dentro);
    sai();
  }
  EXPECT_EQ(saidas, 3);
}

TEST(NumEdit, OutOfRangeKeepsTheFocusInAForm) {
  std::unique_ptr<TForm> form(vcl::CreateForm<TForm>(nullptr));
  auto* numero = new TNumEdit(form.get(), QStringLiteral("edtRep"));
  numero->SetBounds(10, 10, 80, 21);
  auto* outro = new TEdit(form.get(), QStringLiteral("edtOutro"));
  outro->SetBounds(10, 40, 80, 21);
  int saidas = 0, entradas = 0;
  numero->OnExit = [&](TObject*) { ++saidas; };
  outro->OnEnter = [&](TObject*) { ++entradas; };
  numero->SetMinValue(1);
  numero->SetMaxValue(10);
  form->Show();
  QApplication::setActiveWindow(form.get());
  numero->setFocus();
  QApplication::processEvents();
  numero->SetValue(11);
  EXPECT_EQ(numero->selectedText(), numero->Text()) << "a value set while focused is selected";
  outro->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), numero);
  EXPECT_EQ(saidas, 0);
  EXPECT_EQ(entradas, 0);
  numero->SetValue(10);
  outro->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), outro);
  EXPECT_EQ(saidas, 1);
  EXPECT_EQ(entradas, 1);
}

// Qt gives the focus before the press arrives: a real press on an unfocused box must still find
// the whole text selected after it, so that what is typed replaces the number (999 over 108, not
// 108999); a click while the box has the focus places the caret as usual.
TEST(NumEdit, AClickOnAnUnfocusedBoxSelectsTheWholeText) {
  std::unique_ptr<TForm> form(vcl::CreateForm<TForm>(nullptr));
  form->SetBounds(0, 0, 260, 90);
  auto* numero = new TNumEdit(form.get(), QStringLiteral("edtRep"));
  numero->SetBounds(10, 10, 200, 30);
  numero->SetDecimals(0);
  numero->SetAlignment(taLeftJustify);
  QFont grande = numero->font();
  grande.setPointSize(16);
  numero->setFont(grande);
  auto* outro = new TEdit(form.get(), QStringLiteral("edtOutro"));
  outro->SetBounds(10, 50, 200, 30);
  form->Show();
  QApplication::setActiveWindow(form.get());
  outro->setFocus();
  QApplication::processEvents();
  numero->SetValue(108);

  QTest::mouseClick(numero, Qt::LeftButton, {}, QPoint(20, 15));
  ASSERT_EQ(QApplication::focusWidget(), numero);
  EXPECT_EQ(numero->selectedText(), QStringLiteral("108"));
  QTest::keyClicks(numero, QStringLiteral("999"));
  EXPECT_EQ(numero->Text(), QStringLiteral("999"));

  QTest::mouseClick(numero, Qt::LeftButton, {}, QPoint(4, 15));
  EXPECT_FALSE(numero->hasSelectedText()) << "focused: the click places the caret";
  EXPECT_EQ(numero->cursorPosition(), 0);

  // What the clerk sees once the box is left: the number typed, nothing of the old one.
  outro->setFocus();
  QApplication::processEvents();
  const QString lido = testsupport::ocrText(form.get());
  if (!lido.isEmpty()) {
    EXPECT_TRUE(lido.contains(QStringLiteral("999"))) << lido.toStdString();
    EXPECT_FALSE(lido.contains(QStringLiteral("108"))) << lido.toStdString();
  }
}

}  // namespace
