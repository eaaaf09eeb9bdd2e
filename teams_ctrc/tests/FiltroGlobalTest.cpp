#include "SecondLibraryFixture.h"

#include <QKeyEvent>
#include <QTest>

#include "rtl/Exceptions.h"
#include "teams_ctrc/C_FiltroGlobal.h"

namespace {

// The dialog on a list with a text, a number and a date column, in hidden mode so that it
// knows the list's fields.
class FilterDialog : public SecondLibraryFixture {
 protected:
  void SetUp() override {
    SecondLibraryFixture::SetUp();
    lista.SetDatabaseName("Data_Base");
    lista.SQL().Add(
        "select descricao, codigo_equipe_venda, sysdata data from (select e.*, "
        "sysdate sysdata from zelta_ven.equipe_venda e)");
    lista.DefineFieldType("DATA", ftDateTime);
    lista.Open();
    dialogo = vcl::CreateForm<TF_FiltroGlobal>(nullptr);
    dialogo->SQL_MAINTABLE = lista.SQL().Text();
    TQuery* q = &lista;
    dialogo->Filtro(q, true);
  }
  void TearDown() override {
    delete dialogo;
    SecondLibraryFixture::TearDown();
  }
  void campo(const QString& nome) {
    dialogo->ListFieldWhere->SetItemIndex(dialogo->ListFieldWhere->Items().indexOf(nome));
  }

  TQuery lista;
  TF_FiltroGlobal* dialogo = nullptr;
};

TEST_F(FilterDialog, ComparisonsQuoteTextsAndDatesAndKeepPlainNumbers) {
  const struct {
    const char* campo;
    const char* digitado;
    const char* esperado;
  } casos[] = {
      {"DESCRICAO", "OLHO D'AGUA", " \"DESCRICAO\" = 'OLHO D''AGUA'"},
      {"DATA", "31/12/2019", " \"DATA\" = TO_DATE('31/12/2019', 'DD-MM-YYYY')"},
      {"CODIGO_EQUIPE_VENDA", "12.5", " \"CODIGO_EQUIPE_VENDA\" = 12.5"},
      {"CODIGO_EQUIPE_VENDA", "1 OR 1=1", " \"CODIGO_EQUIPE_VENDA\" = '1 OR 1=1'"},
      {"DESCRICAO", "", ""},
  };
  for (const auto& c : casos) {
    campo(c.campo);
    dialogs.answerInput(c.digitado);
    EXPECT_EQ(dialogo->Expressao("Valor igual a", "="), c.esperado) << c.digitado;
  }
  campo("DATA");
  dialogs.answerInput("31/02/2019");
  EXPECT_THROW(dialogo->Expressao("Valor igual a", "="), EAbort);
  EXPECT_EQ(dialogs.last().text, "Data Inválida!\n\rEstilo válido : DD/MM/AAAA");
}

TEST_F(FilterDialog, PatternsAndThePeriod) {
  campo("DESCRICAO");
  for (const auto& [opcao, esperado] :
       std::initializer_list<std::pair<int, const char*>>{{1, " \"DESCRICAO\" like 'D''A%'"},
                                                          {2, " \"DESCRICAO\" like '%D''A%'"},
                                                          {3, " \"DESCRICAO\" like '%D''A'"}}) {
    dialogs.answerInput(" D'A ");
    EXPECT_EQ(dialogo->ExpressaoLike(opcao), esperado);
  }
  campo("CODIGO_EQUIPE_VENDA");
  dialogs.answerInput("5");
  dialogs.answerInput("20");
  dialogo->MemoWhere->SetText("X");
  dialogo->SpeedButton12->Click();
  EXPECT_EQ(dialogo->MemoWhere->Text(), "X \"CODIGO_EQUIPE_VENDA\" BETWEEN 5 AND 20");

  // Without a field: a message for comparisons and periods, an error for patterns.
  dialogo->ListFieldWhere->setCurrentRow(-1);
  dialogs.answerInput("1");
  EXPECT_EQ(dialogo->Expressao("Valor igual a", "="), "");
  EXPECT_EQ(dialogs.last().text, "Selecione um campo disponível!");
  try {
    dialogo->ExpressaoLike(1);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "Nenhum campo foi selecionado !");
  }
}

TEST_F(FilterDialog, OkWithNothingHasNoWhereAndChecksWithOneEqualsZero) {
  dialogo->MemoWhere->SetText("");
  host->clearStatementLog();
  dialogo->B_OKClick(nullptr);
  EXPECT_EQ(dialogo->ResultCommand, "SELECT * FROM ( " + lista.SQL().Text() + ") X");
  bool verificou = false;
  for (const QString& s : host->statementLog())
    verificou |= s.contains(") X where 1 = 0");
  EXPECT_TRUE(verificou);
  EXPECT_TRUE(dialogo->Aceito());
}

// A criterion the server cannot read: the clerk is told so in Portuguese.
TEST_F(FilterDialog, ACriterionInErrorIsToldInPortuguese) {
  dialogo->MemoWhere->SetText("DESCRICAO = = 1");
  dialogs.answer(mrOk);
  EXPECT_THROW(dialogo->B_OKClick(nullptr), EAbort);
  EXPECT_TRUE(dialogs.last().text.startsWith(
      "Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\rORA-00"))
      << dialogs.last().text.toStdString();
  EXPECT_FALSE(dialogs.last().text.contains("syntax error")) << dialogs.last().text.toStdString();
}

// The server's functions mean in a criterion what they mean there, and a mistake the server
// names is told by its own code, not as an internal error.
TEST_F(FilterDialog, ACriterionInTheServersDialectRunsAndItsMistakesAreNamed) {
  dialogo->MemoWhere->SetText(
      "INSTR(DESCRICAO, ' ', -1, 1) > 1 AND TRIM(LEADING ' ' FROM DESCRICAO) = DESCRICAO");
  dialogo->B_OKClick(nullptr);
  ASSERT_TRUE(dialogo->Aceito());
  const QVariant comEspaco =
      valor("select count(*) from zelta_ven.equipe_venda where descricao like '_% %'");
  EXPECT_GT(comEspaco.toInt(), 0);
  EXPECT_EQ(valor("select count(*) from (" + dialogo->ResultCommand + ")"), comEspaco);

  dialogo->MemoWhere->SetText("ROW_NUMBER() OVER (ORDER BY DESCRICAO) = 1");
  dialogs.answer(mrOk);
  EXPECT_THROW(dialogo->B_OKClick(nullptr), EAbort);
  EXPECT_TRUE(
      dialogs.last().text.endsWith("\rORA-30483: funções de janela não são permitidas aqui"))
      << dialogs.last().text.toStdString();
}

// A criterion pasted with a format model of a megabyte, or an IN list longer than the server
// takes: the clerk reads the server's reason, and at most a line of what it names.
TEST_F(FilterDialog, ACriterionsMessageQuotesOneLine) {
  QStringList codigos;
  for (int i = 1; i <= 1001; ++i)
    codigos << QString::number(i);
  const struct {
    QString criterio;
    QString motivo;
  } casos[] = {
      {"TO_DATE('01/01/2026', '" + QString(1'000'000, u'0') + "') > SYSDATE",
       "ORA-01821: formato de data não reconhecido (" + QString(78, u'0') + QChar(0x2026) + ")"},
      {"CODIGO_EQUIPE_VENDA IN (" + codigos.join(", ") + ")",
       "ORA-01795: o número máximo de expressões em uma lista é 1000"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.motivo.toStdString());
    dialogo->MemoWhere->SetText(c.criterio);
    dialogs.answer(mrOk);
    EXPECT_THROW(dialogo->B_OKClick(nullptr), EAbort);
    EXPECT_EQ(dialogs.last().text,
              "Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r" + c.motivo);
  }
  codigos.removeLast();
  dialogo->MemoWhere->SetText("CODIGO_EQUIPE_VENDA IN (" + codigos.join(", ") + ")");
  dialogo->B_OKClick(nullptr);
  EXPECT_TRUE(dialogo->Aceito());
}

// The list's DATA comes from its subquery's SYSDATE: in a criterion it is still a date, read
// against a list of days and met by a pattern as the session writes it.
TEST_F(FilterDialog, ADateFromTheListsSubqueryIsADateInTheCriterion) {
  const QString hoje = valor("select to_char(sysdate, 'DD/MM/YYYY') from dual").toString();
  dialogo->MemoWhere->SetText(
      QStringLiteral("TRUNC(DATA) IN ('%1', '01/01/2000') AND DATA LIKE '%/%'").arg(hoje));
  dialogo->B_OKClick(nullptr);
  ASSERT_TRUE(dialogo->Aceito());
  const QVariant todas = valor("select count(*) from zelta_ven.equipe_venda");
  EXPECT_GT(todas.toInt(), 0);
  EXPECT_EQ(valor("select count(*) from (" + dialogo->ResultCommand + ")"), todas);
}

// A value typed for a number field that is no number is quoted; the check's conversion
// refuses it and the clerk reads why. A number written with the decimal comma is read.
TEST_F(FilterDialog, ATextForANumberFieldIsReadAsTheServerConvertsIt) {
  campo("CODIGO_EQUIPE_VENDA");
  dialogo->MemoWhere->SetText("");
  dialogs.answerInput("1 OR 1=1");
  dialogo->SpeedButton3->Click();
  EXPECT_EQ(dialogo->MemoWhere->Text(), " \"CODIGO_EQUIPE_VENDA\" = '1 OR 1=1'");
  dialogs.answer(mrOk);
  EXPECT_THROW(dialogo->B_OKClick(nullptr), EAbort);
  EXPECT_EQ(dialogs.last().text.toStdString(),
            "Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r"
            "ORA-01722: número inválido");

  dialogo->MemoWhere->SetText("\"CODIGO_EQUIPE_VENDA\" >= '10,5'");
  dialogo->B_OKClick(nullptr);
  ASSERT_TRUE(dialogo->Aceito());
  TQuery filtrada;
  filtrada.SetDatabaseName("Data_Base");
  filtrada.SQL().Add(dialogo->ResultCommand);
  filtrada.Open();
  EXPECT_EQ(filtrada.RecordCount(),
            host->scalar("select count(*) from zelta_ven.equipe_venda where codigo_equipe_venda "
                         "> 10")
                .toInt());
  EXPECT_GT(filtrada.RecordCount(), 0);
}

}  // namespace

namespace {

// The operator buttons are reached by Tab from the field list and pressed by Space or Enter.
TEST_F(FilterDialog, TheOperatorsAreReachedAndPressedByKeyboard) {
  dialogo->MemoWhere->SetText("");
  QStringList focados;
  WhenVisible teclas("F_FiltroGlobal", [&](QWidget* w) {
    QApplication::setActiveWindow(w);
    dialogo->ListFieldWhere->setFocus();
    QApplication::processEvents();
    campo("CODIGO_EQUIPE_VENDA");
    const auto tecla = [&](Qt::Key k) {
      QTest::keyClick(QApplication::focusWidget(), k);
      focados << QApplication::focusWidget()->objectName();
    };
    tecla(Qt::Key_Tab);
    dialogs.answerInput("7");
    tecla(Qt::Key_Space);
    for (int i = 0; i < 10; ++i)
      tecla(Qt::Key_Tab);
    tecla(Qt::Key_Return);
    tecla(Qt::Key_Tab);
    tecla(Qt::Key_Tab);
    tecla(Qt::Key_Tab);
    dialogo->B_Cancela->Click();
  });
  TQuery* q = &lista;
  dialogo->Filtro(q, false);
  ASSERT_TRUE(*teclas);
  EXPECT_EQ(dialogo->MemoWhere->Text(), " \"CODIGO_EQUIPE_VENDA\" = 7 AND ");
  EXPECT_EQ(focados, (QStringList{"SpeedButton3", "SpeedButton3", "SpeedButton6", "SpeedButton14",
                                  "SpeedButton16", "SpeedButton13", "SpeedButton15", "SpeedButton7",
                                  "SpeedButton11", "SpeedButton10", "SpeedButton12", "SpeedButton9",
                                  "SpeedButton9", "SpeedButton8", "SpeedButton4", "SpeedButton5"}));
}

// Esc answers as "&Cancela": the list's SQL comes back unchanged.
TEST_F(FilterDialog, EscCancels) {
  dialogo->MemoWhere->SetText("descricao = 'X'");
  WhenVisible esc("F_FiltroGlobal", [](QWidget* w) {
    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w->focusWidget() ? w->focusWidget() : w, &tecla);
  });
  TQuery* q = &lista;
  EXPECT_EQ(dialogo->Filtro(q, false), lista.SQL().Text());
  EXPECT_TRUE(*esc);
  EXPECT_FALSE(dialogo->Aceito());
}

}  // namespace
