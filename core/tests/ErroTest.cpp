/*
 * Checks how F_Erro turns an exception into what the user sees and into the technical text it
 * keeps. Each test passes an exception to Translate and, through a WhenVisible watcher set up
 * beforehand, reads and closes the window that opens. A message containing CTB_ONLINE takes
 * another path: the server records the inconsistencies, the list form shows them if there are
 * some, and a cleanup block follows. The host's statement log shows which of these steps reached
 * the server and in what order. The fixture synchronises the library first, because both paths
 * query through its adopted connection.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>

#include "LibraryFixture.h"
#include "core/U_Erro.h"
#include "core/U_ProcessarContabilizacaoInconsistencia.h"
#include "rtl/Format.h"
#include "testsupport/ToolOutput.h"

namespace {

// Compared whole against log entries, so the two blanks after BEGIN count. The tests append "\r\n"
// because the logged statement ends with a line break.
const QString kGrava =
    QStringLiteral("BEGIN  ZELTA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
// The procedure call and the DELETE travel as one block, so a cleanup adds a single entry to the
// log.
const QString kZera = QStringLiteral(
    "BEGIN  ZELTA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE "
    "ZELTA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");
// The message travels as the bind :1, so this text is the same for every error and can be counted
// in the log.
const QString kTraducao =
    QStringLiteral("select zelta.pkg_erro.mensagem_erro(:1) mensagem from dual");

class Erro : public LibraryFixture {
 protected:
  // The base SetUp must come first: it creates the library and the host connection that
  // SincronizaBanco adopts.
  void SetUp() override {
    LibraryFixture::SetUp();
    SincronizaBanco(handle());
    host->execute(
        QStringLiteral("insert into zelta.erro_traducao (ordem, padrao, mensagem) "
                       "values (1, '%ORA-01476%', 'Divisão por zero!')"));
    // Cleared last, so that the counts in a test leave out the statements of the synchronisation
    // and of this insert.
    host->clearStatementLog();
  }

  // Translates E, closing whatever the handler shows; returns the text F_Erro showed, or a
  // null string when it did not show.
  QString traduz(const QString& mensagem) {
    // Stays null until the watcher runs. QString's == treats null and empty as equal, so a caller
    // that must tell "not shown" from "shown empty" has to use isNull().
    QString mostrado;
    // Set up before Translate, since the dialog opens and has to be closed inside that call.
    WhenVisible visto(QStringLiteral("F_Erro"), [&](QWidget*) {
      mostrado = F_Erro->Memo1->Text();
      F_Erro->SpeedButton1->click();
    });
    F_Erro->Translate(nullptr, EDatabaseError(mensagem));
    return *visto ? mostrado : QString();
  }
  // The inconsistency list as a server error opens it, printed to `pdf` and left; `olha`, if
  // any, reads the list first. Whether the list showed.
  bool imprimeLista(
      const QString& pdf,
      const std::function<void(TF_ProcessarContabilizacaoInconsistencia*)>& olha = {}) {
    // The watcher goes by the object name, and the static_cast relies on that name belonging to
    // this form class.
    WhenVisible lista(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"), [&](QWidget* w) {
      auto* f = static_cast<TF_ProcessarContabilizacaoInconsistencia*>(w);
      if (olha) olha(f);
      // The answer has to be waiting before B_ImprimeClick asks where to print.
      dialogs.answerPrintToFile(pdf);
      // A failed print becomes a test failure here instead of leaving the callback, so the click
      // on B_Sair below still closes the list.
      try {
        f->B_ImprimeClick(nullptr);
      } catch (const Exception& e) {
        ADD_FAILURE() << e.Message.toStdString();
      }
      f->B_Sair->click();
    });
    F_Erro->Translate(nullptr, Exception(QStringLiteral("ORA-20001: CTB_ONLINE conta")));
    // Lets events still queued after Translate run before the result is read.
    QApplication::processEvents();
    return *lista;
  }
  // Counts entries equal to the whole text, case included; a fragment, or a text without its final
  // line break, gives 0.
  int enviados(const QString& sql) const { return int(host->statementLog().count(sql)); }
  void pendente(const QString& especie,
                const QString& descricao = QStringLiteral("conta sem saldo")) {
    // The rows carry company 1, today's date and key 7 whatever the test sets, so only the kind
    // and the description tell them apart. The record step reads this table, which is why dropping
    // it makes that step fail.
    host->execute(QStringLiteral("insert into zelta_fis.inconsistencia_pendente (codigo_empresa, "
                                 "data, chave, especie, documento, descricao_erro) values (1, "
                                 "trunc(sysdate), 7, :e, 'NF 1', :d)"),
                  {{QStringLiteral("e"), especie}, {QStringLiteral("d"), descricao}});
  }
};

TEST_F(Erro, ShowsTheServersTextAndKeepsTheRawOne) {
  EXPECT_EQ(traduz(QStringLiteral("ORA-01476: divisor is equal to zero")),
            QStringLiteral("Divisão por zero!"));
  EXPECT_EQ(F_Erro->sMensagemTecnica, QStringLiteral("ORA-01476: divisor is equal to zero"));
  // One translation query for one error: the text shown and the technical text come from a single
  // round trip.
  EXPECT_EQ(enviados(kTraducao + QStringLiteral("\r\n")), 1);
}

// What the server's table does not translate still reaches the clerk in Portuguese; the
// technical message keeps the engine's own words.
TEST_F(Erro, UntranslatedServerErrorsInPortuguese) {
  // The cases differ in what is kept around the translated words. The engine's "(near ...)" detail
  // is dropped, the object name in "(ZELTA.CLAUSULA_IN)" stays, and an ORA-20001 message loses its
  // code because its text is already meant for the user.
  const struct {
    const char* bruta;
    const char* mostrada;
  } casos[] = {
      {"ORA-00900: invalid SQL statement (near \")\": syntax error)",
       "ORA-00900: instrução SQL inválida"},
      {"ORA-00942: table or view does not exist (ZELTA.CLAUSULA_IN)",
       "ORA-00942: a tabela ou view não existe (ZELTA.CLAUSULA_IN)"},
      {"ORA-01031: insufficient privileges", "ORA-01031: privilégios insuficientes"},
      {"ORA-20001: Pedido bloqueado pelo financeiro", "Pedido bloqueado pelo financeiro"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(traduz(QString::fromUtf8(c.bruta)), QString::fromUtf8(c.mostrada)) << c.bruta;
    EXPECT_EQ(F_Erro->sMensagemTecnica, QString::fromUtf8(c.bruta));
  }
}

// The frame (the caption on its navy band) and the icon are drawn the first time they are
// needed: the dialog shown or only grabbed.
TEST_F(Erro, TheDialogHasItsPicturesWhenShownOrGrabbed) {
  // Samples one pixel in the caption band near the right edge and one in the body. The frame
  // picture must be as large as the dialog, so resizing the form affects these checks.
  const auto confere = [](TF_Erro& dialogo) {
    const QImage tela = dialogo.grab().toImage();
    EXPECT_EQ(tela.pixelColor(tela.width() - 6, 5), QColor(0, 0, 128));
    EXPECT_EQ(tela.pixelColor(40, 180), QColor(Qt::white));
    EXPECT_EQ(dialogo.Image1->Picture().size(), dialogo.size());
    EXPECT_FALSE(dialogo.Image2->Picture().isNull());
  };
  // A second instance that is never shown, so grab() alone has to trigger the drawing. It is
  // created without an owner, which leaves the unique_ptr as the one that frees it.
  std::unique_ptr<TF_Erro> nunca(vcl::CreateForm<TF_Erro>(nullptr));
  confere(*nunca);
  WhenVisible visto(QStringLiteral("F_Erro"), [&](QWidget*) {
    confere(*F_Erro);
    F_Erro->SpeedButton1->click();
  });
  F_Erro->Translate(nullptr, Exception(QStringLiteral("mostra")));
  EXPECT_TRUE(*visto);
}

TEST_F(Erro, EnterOrFecharClosesTheDialog) {
  // Both passes use the same F_Erro, so the second also shows that a closed dialog opens again.
  for (const char* modo : {"Enter", "Fechar"}) {
    SCOPED_TRACE(modo);
    WhenVisible visto(QStringLiteral("F_Erro"), [&](QWidget*) {
      if (QLatin1String(modo) == QLatin1String("Fechar")) {
        F_Erro->Fechar1->Click();
        return;
      }
      // The key goes to the memo, where Return could be taken as text input; it must close the
      // dialog with mrOk as the menu item does.
      F_Erro->Memo1->setFocus();
      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
      QApplication::sendEvent(F_Erro->Memo1, &enter);
    });
    F_Erro->Translate(nullptr, Exception(QStringLiteral("fecha")));
    EXPECT_TRUE(*visto);
    EXPECT_FALSE(F_Erro->isVisible());
    EXPECT_EQ(F_Erro->ModalResult(), mrOk);
  }
}

TEST_F(Erro, OnlyTheExactMarkerSelectsTheInconsistencyList) {
  struct Caso {
    const char* mensagem;
    bool lista;
  };
  // The marker is a case-sensitive substring: "fimCTB_ONLINE" matches although it is glued to
  // another word, while "ctb_online" and "CTB ONLINE" are ordinary errors.
  const Caso casos[] = {{"CTB_ONLINE: lançamento recusado", true},
                        {"ORA-20000: falha CTB_ONLINE", true},
                        {"erro no fimCTB_ONLINE", true},
                        {"ORA-20000: ctb_online", false},
                        {"CTB ONLINE", false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.mensagem);
    // Cleared for each case, so that the expected counts are 1 or 0 rather than running totals.
    host->clearStatementLog();
    const QString mostrado = traduz(QString::fromUtf8(c.mensagem));
    // Nothing is pending here, so a marked message opens neither window and traduz returns null.
    EXPECT_EQ(mostrado.isNull(), c.lista) << "the error dialog shows only outside the list";
    EXPECT_EQ(enviados(kGrava + QStringLiteral("\r\n")), c.lista ? 1 : 0);
    EXPECT_EQ(enviados(kZera + QStringLiteral("\r\n")), c.lista ? 1 : 0);
  }
}

TEST_F(Erro, AnEmptyListOpensNoWindowAndIsStillCleanedUp) {
  // Gives F_Erro a technical message to keep; the marked exception below must not overwrite it.
  traduz(QStringLiteral("primeiro"));
  host->clearStatementLog();
  // Closes the list should it open after all, so that a failure shows up as a false expectation
  // and not as a window left waiting.
  WhenVisible lista(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"),
                    [](QWidget* w) { static_cast<TForm*>(w)->Close(); });
  F_Erro->Translate(nullptr, Exception(QStringLiteral("CTB_ONLINE")));
  QApplication::processEvents();
  EXPECT_FALSE(*lista);
  const QStringList log = host->statementLog();
  // Stops here on a short log, because first() and last() need a non-empty list.
  ASSERT_GE(log.size(), 2);
  EXPECT_EQ(log.first(), kGrava + QStringLiteral("\r\n"));
  EXPECT_EQ(log.last(), kZera + QStringLiteral("\r\n"));
  EXPECT_EQ(F_Erro->sMensagemTecnica, QStringLiteral("primeiro")) << "kept from before";
}

TEST_F(Erro, TheListShowsTheRecordedInconsistenciesThenClearsThem) {
  host->execute(
      QStringLiteral("insert into zelta_fis.empresa (codigo_empresa, razao_social) "
                     "values (3, 'frigorífico exemplo')"));
  // The heading takes its name from company 3, while the pending rows carry company 1 and are
  // listed all the same.
  host->setCompany(3);
  pendente(QStringLiteral("NF-e"));
  pendente(QStringLiteral("CT-e"));
  // Still -1 if the callback did not run, which no record count could be.
  int linhas = -1;
  QString empresa, periodo, relatorio, rodape;
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("inconsistencias.pdf"));
  // The values are copied while the list is open, since the form is gone by the time imprimeLista
  // returns.
  EXPECT_TRUE(imprimeLista(pdf, [&](TF_ProcessarContabilizacaoInconsistencia* f) {
    linhas = f->Q_Inconsistencia->RecordCount();
    rodape = f->cxGrid1DBTableView1->FooterText(0);
    empresa = f->sEmpresaContabil;
    periodo = f->sPeriodoContabil;
    relatorio = f->Relatorio->dump();
  }));
  EXPECT_EQ(linhas, 2);
  EXPECT_EQ(rodape, QStringLiteral("Total:2"));
  // The "-" makes pdftotext write to standard output instead of a file.
  const QString impresso = testsupport::toolOutput(QStringLiteral("pdftotext"), {pdf, "-"});
  EXPECT_TRUE(impresso.contains(QStringLiteral("Relação Inconsistências Contabilização")))
      << impresso.toStdString();
  // The upper-casing leaves the accented letter alone: "frigorífico" becomes "FRIGORíFICO", with a
  // small í.
  EXPECT_TRUE(impresso.contains(QStringLiteral("FRIGORíFICO EXEMPLO")));
  EXPECT_EQ(empresa, QStringLiteral("FRIGORíFICO EXEMPLO"));
  const QString hoje = DateToStr(Date());
  // Both rows are dated today, so the period starts and ends on the same day.
  EXPECT_EQ(periodo, hoje + QStringLiteral(" a ") + hoje);
  for (const char* texto :
       {"Relação Inconsistências Contabilização", "FRIGORíFICO EXEMPLO", "conta sem saldo", "NF-e",
        "CT-e", "Zelta - Sistemas Corporativos - RB"})
    EXPECT_TRUE(relatorio.contains(QString::fromUtf8(texto))) << texto;
  // Emptied by the DELETE in the cleanup block, after the rows were shown and printed.
  EXPECT_EQ(
      host->scalar(QStringLiteral("select count(*) from zelta_fis.inconsistencia_contabilizacao"))
          .toInt(),
      0);
  EXPECT_TRUE(F_ProcessarContabilizacaoInconsistencia.isNull());
}

// The printed list gives each description whole, a word longer than its line included.
TEST_F(Erro, ThePrintedListKeepsALongDescriptionWhole) {
  // The 540 letters hold no blank, so the report has to break inside the word to print them all.
  pendente(QStringLiteral("NF-e"), QStringLiteral("LONGO ") + QString(540, u'x'));
  pendente(QStringLiteral("CT-e"), QStringLiteral("conta sem saldo"));
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("inconsistencias.pdf"));
  ASSERT_TRUE(imprimeLista(pdf));
  const QString impresso = testsupport::toolOutput(QStringLiteral("pdftotext"), {pdf, "-"});
  qsizetype xs = 0;  // the description's lines, whatever else holds an x
  // Sums the pieces the word was broken into. A piece shorter than five letters would not be
  // counted, so a new length or column width must not leave such a remainder.
  for (const auto& m : QRegularExpression(QStringLiteral("x{5,}")).globalMatch(impresso))
    xs += m.capturedLength();
  EXPECT_EQ(xs, 540) << impresso.toStdString();
  // Once each: a description running over several lines must not be printed again.
  EXPECT_EQ(impresso.count(QStringLiteral("LONGO")), 1);
  EXPECT_EQ(impresso.count(QStringLiteral("conta sem saldo")), 1);
}

TEST_F(Erro, AFailingServerNeverLosesTheOriginalMessage) {
  // The translation query failing ("Data_Base" is not there): the raw message.
  database1().SetHandle(nullptr);
  // The handle is detached around the renaming and set again, so the connection works and only the
  // look-up of the name fails.
  database1().SetDatabaseName(QStringLiteral("Outra_Base"));
  database1().SetHandle(handle());
  // The engine's words in Portuguese in front of the user, as they are in the details.
  EXPECT_EQ(traduz(QStringLiteral("ORA-01476: divisor is equal to zero")),
            QStringLiteral("ORA-01476: o divisor é igual a zero"));
  // The fallback changes just the displayed text; the technical message stays in the engine's
  // English.
  EXPECT_EQ(F_Erro->sMensagemTecnica, QStringLiteral("ORA-01476: divisor is equal to zero"));
  // Puts the name back, so that the next step fails for its own reason only.
  database1().SetHandle(nullptr);
  database1().SetDatabaseName(QStringLiteral("Data_Base"));
  database1().SetHandle(handle());

  // The posting's record step failing: the raw message instead of the list, no cleanup.
  host->executeScript(QStringLiteral("DROP TABLE INCONSISTENCIA_PENDENTE;"));
  host->clearStatementLog();
  // The text shown is that of the original exception, not of the failure met while recording.
  EXPECT_EQ(traduz(QStringLiteral("CTB_ONLINE falhou")), QStringLiteral("CTB_ONLINE falhou"));
  EXPECT_EQ(enviados(kZera + QStringLiteral("\r\n")), 0);

  // Without the host's connection the server is not asked at all.
  database1().SetHandle(nullptr);
  // Cleared after the detach, so the log could hold only what the translation itself sends.
  host->clearStatementLog();
  EXPECT_EQ(traduz(QStringLiteral("sem conexão")), QStringLiteral("sem conexão"));
  EXPECT_TRUE(host->statementLog().isEmpty());
  // Translating must not open a connection of its own either.
  EXPECT_FALSE(database1().Connected());
}

TEST_F(Erro, TechnicalInformationOnTheClipboard) {
  // Order 0 puts this pattern ahead of the fixture's row. The text is bound because it contains a
  // line break.
  host->execute(QStringLiteral("insert into zelta.erro_traducao (ordem, padrao, mensagem) "
                               "values (0, '%duas%', :m)"),
                {{QStringLiteral("m"), QStringLiteral("linha 1\r\nlinha 2")}});
  traduz(QStringLiteral("duas linhas"));
  F_Erro->Copiarinformaestcnicas1->Click();
  // Each heading is followed by its text, with a blank line between the two blocks. The line break
  // inside the translated text is kept as it is.
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            QStringLiteral("****** Mensagem Exibida ******\r\nlinha 1\r\nlinha 2\r\n\r\n"
                           "****** Mensagem Técnica ******\r\nduas linhas\r\n"));

  // The server's null (for an empty message) shows nothing: the second line is empty.
  EXPECT_EQ(traduz(QString()), QString());
  // With nothing shown, three line breaks follow the first heading: the heading's own, the empty
  // text's and the blank separator.
  EXPECT_EQ(F_Erro->InformacoesTecnicas(),
            QStringLiteral("****** Mensagem Exibida ******\r\n\r\n\r\n"
                           "****** Mensagem Técnica ******\r\n\r\n"));

  // An accounting failure in between leaves the last translated error's text.
  F_Erro->Translate(nullptr, Exception(QStringLiteral("CTB_ONLINE")));
  traduz(QStringLiteral("duas linhas"));
  F_Erro->Translate(nullptr, Exception(QStringLiteral("CTB_ONLINE 2")));
  // The marked exception after it does not replace "duas linhas" as the technical text.
  EXPECT_TRUE(F_Erro->InformacoesTecnicas().endsWith(QStringLiteral("\r\nduas linhas\r\n")));
}

}  // namespace
