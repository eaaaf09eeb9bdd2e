/*
 * Follows the library through its life: loaded, synchronised with the host's connection, failed,
 * released and started again. SincronizaBanco adopts the host's handle and takes the session rows
 * as parameters; FinalizaBiblioteca frees the forms and then the data module. The tests read the
 * outcome from EstadoBiblioteca, from the statements the host logged and from the recorded
 * dialogs. Throughout, the host owns its connection, so whatever the library closes must leave it
 * usable.
 */
#include <QAbstractButton>

#include "LibraryFixture.h"
#include "core/C_PesquisaGlobal5Report.h"
#include "core/C_Single_Form5.h"
#include "core/U_Erro.h"
#include "db/TQuery.h"
#include "rtl/FormatSettings.h"
#include "vcl/Guard.h"

namespace {

TEST_F(LibraryFixture, StartUpCreatesTheLibraryObjectsInOrderHiddenAndUnconnected) {
  QStringList nomes;
  // children() lists objects in creation order, so this checks the order and not just the
  // presence.
  for (QObject* o : Application->Owner()->children())
    nomes << o->objectName();
  EXPECT_EQ(nomes, (QStringList{"F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5",
                                "F_PesquisaGlobal5Report", "F_Erro", "DataModule_Library"}));
  EXPECT_FALSE(F_Erro->isVisible());
  EXPECT_FALSE(database1().Connected());
  EXPECT_EQ(database1().DatabaseName(), QStringLiteral("Data_Base"));
  EXPECT_EQ(FormatSettings().ShortDateFormat, QStringLiteral("dd/mm/yyyy"));
  EXPECT_EQ(EstadoBiblioteca(), TEstadoBiblioteca::Carregada);
}

TEST_F(LibraryFixture, DBSyncTakesTheHostsParametersAndLanguage) {
  struct Caso {
    const char* nome;
    QList<std::pair<QString, QString>> linhas;
    QString params;
    int idioma;
  };
  // The "*BDE*" prefix is removed and each row becomes a NAME=value line, in the order of its
  // number. The language falls back to 1 when it is absent or not an integer, yet the text
  // "LANGUAGE=x" stays in the parameters.
  const Caso casos[] = {
      {"no session rows", {}, QString(), 1},
      {"language 2",
       {{"*BDE*SERVER NAME", "/srv"}, {"*BDE*LANGUAGE", "2"}},
       "SERVER NAME=/srv\r\nLANGUAGE=2\r\n",
       2},
      {"language not an integer", {{"*BDE*LANGUAGE", "x"}}, "LANGUAGE=x\r\n", 1},
      {"language 3", {{"*BDE*LANGUAGE", "3"}}, "LANGUAGE=3\r\n", 3},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    int ordem = 0;
    for (const auto& [nome, valor] : c.linhas)
      sessao(nome, valor, ++ordem);
    host->clearStatementLog();
    SincronizaBanco(handle());
    EXPECT_TRUE(database1().Adopted());
    EXPECT_EQ(database1().Handle(), handle());
    EXPECT_EQ(database1().Params().Text(), c.params);
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main->ActiveLanguage(), c.idioma);
    // Synchronising uses the session rows up, so the next case starts with an empty table and its
    // numbering can begin at 1 again.
    EXPECT_EQ(host->scalar(QStringLiteral("select count(*) from zelta.zelta_session")).toInt(), 0);
    EXPECT_FALSE(enviado(QStringLiteral("SET ROLE"))) << "adoption never logs in";
    EXPECT_FALSE(enviado(QStringLiteral("SET_NLS_PARAMETERS")));
    EXPECT_FALSE(enviado(QStringLiteral("SET_EMPRESA")));
    EXPECT_EQ(EstadoBiblioteca(), TEstadoBiblioteca::Sincronizada);
  }
}

TEST_F(LibraryFixture, SecondDBSyncEmptiesTheParametersAndAdoptsAgain) {
  sessao(QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("2"), 1);
  SincronizaBanco(handle());
  ASSERT_EQ(DataModule_Library->siLangDispatcher_Main->ActiveLanguage(), 2);
  // The first call consumed the row, so this one finds none: the parameters become empty and the
  // language returns from 2 to 1 instead of keeping old values.
  SincronizaBanco(handle());
  EXPECT_TRUE(database1().Params().IsEmpty());
  EXPECT_EQ(DataModule_Library->siLangDispatcher_Main->ActiveLanguage(), 1);
  EXPECT_TRUE(database1().Adopted());
}

TEST_F(LibraryFixture, TheHostConnectionOutlivesEveryClosingOfTheLibrary) {
  SincronizaBanco(handle());
  TQuery q;
  q.SetDatabaseName(QStringLiteral("Data_Base"));
  q.SQL().Add(QStringLiteral("select 1 um from dual"));
  q.Open();
  database1().CloseDataSets();
  // Detaching closes the open query but not the connection, which the handle still leads to.
  database1().SetHandle(nullptr);
  EXPECT_FALSE(q.Active());
  EXPECT_EQ(zdb::Connection::fromHandle(handle()), host.get());
  database1().SetHandle(handle());
  FinalizaBiblioteca();
  EXPECT_EQ(zdb::Connection::fromHandle(handle()), host.get());
  EXPECT_EQ(host->scalar(QStringLiteral("select 2 from dual")).toInt(), 2);
}

TEST_F(LibraryFixture, AFailedDBSyncLeavesTheLibraryUnusableAndNeverLogsInByItself) {
  sessao(QStringLiteral("*BDE*SERVER NAME"), QStringLiteral(":memory:"), 1);
  // A first successful call leaves the database adopted and with parameters, the state a later
  // failure has to undo.
  SincronizaBanco(handle());
  // The session table gone: step 5 fails on the adopted connection.
  host->executeScript(QStringLiteral("DROP TABLE ZELTA_SESSION;"));
  int logins = 0;
  // Counts attempts of the library to connect by itself. It would succeed if called, so the 0
  // below means it was not called.
  database1().SetConnector([&](TDatabase&) -> std::unique_ptr<zdb::Connection> {
    ++logins;
    return zdb::erp::openMemory();
  });
  EXPECT_THROW(SincronizaBanco(handle()), Exception);
  EXPECT_FALSE(database1().Connected());
  EXPECT_EQ(EstadoBiblioteca(), TEstadoBiblioteca::FalhaDBSync);
  EXPECT_THROW(VerificaBibliotecaPronta(), Exception);

  TQuery q;
  q.SetDatabaseName(QStringLiteral("Data_Base"));
  q.SQL().Add(QStringLiteral("select 1 um from dual"));
  // After the failure a query must raise an error, not fall back to a connection of the library's
  // own.
  EXPECT_THROW(q.Open(), Exception);
  EXPECT_EQ(logins, 0);
  EXPECT_EQ(zdb::Connection::fromHandle(handle()), host.get());

  EXPECT_THROW(SincronizaBanco(reinterpret_cast<zdb::Handle>(0x1234)), Exception)
      << "not an engine handle";
  EXPECT_FALSE(database1().Connected());
}

TEST_F(LibraryFixture, ModalFormsShowWithinAnEighthOfADayOfTheServerClock) {
  SincronizaBanco(handle());
  struct Caso {
    qint64 offset;
    bool mostra;
  };
  // An eighth of a day is 86400 / 8 = 10800 seconds. The limit itself still passes, in both
  // directions; one second more is refused.
  const Caso casos[] = {{0, true},      {10800, true},   {-10800, true},
                        {10801, false}, {-10801, false}, {86400, false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.offset);
    host->setClockOffset(c.offset);
    dialogs.clear();
    TF_Single_Form5* form = nullptr;
    Application->CreateForm(form);
    // Becomes null when the form is destroyed, which is how the test sees that a refused form is
    // freed too.
    QPointer<TF_Single_Form5> vivo(form);
    WhenVisible mostrado(QStringLiteral("F_Single_Form5"),
                         [](QWidget* w) { static_cast<TForm*>(w)->Close(); });
    ExibeFormulario(form, true);
    QApplication::processEvents();
    EXPECT_EQ(*mostrado, c.mostra);
    EXPECT_TRUE(vivo.isNull()) << "freed in both cases";
    if (c.mostra) {
      EXPECT_TRUE(dialogs.asked().empty());
    } else {
      ASSERT_EQ(dialogs.asked().size(), 1u);
      EXPECT_EQ(dialogs.last().text,
                QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
      EXPECT_EQ(dialogs.last().type, mtWarning);
      EXPECT_TRUE(dialogs.last().buttons.Contains(mbOK));
    }
  }
}

// The clock is a whole day off, far beyond the modal limit, and the form still opens without a
// warning.
TEST_F(LibraryFixture, ModelessFormsSkipTheCheckButReadTheClock) {
  SincronizaBanco(handle());
  host->setClockOffset(86400);
  host->clearStatementLog();
  TF_Single_Form5* form = nullptr;
  Application->CreateForm(form);
  ExibeFormulario(form, false);
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(dialogs.asked().empty());
  EXPECT_TRUE(enviado(QStringLiteral("SYSDATE")));

  // LibExit closes it before the data module its queries need goes.
  QPointer<TF_Single_Form5> vivo(form);
  FinalizaBiblioteca();
  EXPECT_TRUE(vivo.isNull());
}

TEST_F(LibraryFixture, ErrorsGoToTheDefaultBoxBeforeDBSyncAndToFErroAfter) {
  // Before synchronisation no F_Erro window opens; the message goes to the plain error box, which
  // the recorder answers.
  vcl::handleException(nullptr, std::make_exception_ptr(Exception(QStringLiteral("antes"))));
  ASSERT_EQ(dialogs.asked().size(), 1u);
  EXPECT_EQ(dialogs.last().text, QStringLiteral("antes"));
  EXPECT_EQ(dialogs.last().type, mtError);

  SincronizaBanco(handle());
  dialogs.clear();
  QString mostrado;
  WhenVisible visto(QStringLiteral("F_Erro"), [&](QWidget*) {
    mostrado = F_Erro->Memo1->Text();
    F_Erro->SpeedButton1->click();
  });
  vcl::handleException(nullptr, std::make_exception_ptr(Exception(QStringLiteral("depois"))));
  EXPECT_TRUE(*visto);
  EXPECT_EQ(mostrado, QStringLiteral("depois"));
  EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(LibraryFixture, LibExitFreesInOrderOnceAndDropsTheHandler) {
  SincronizaBanco(handle());
  QStringList ordem;
  // The name is copied into the lambda beforehand, so nothing has to be asked of an object already
  // being destroyed.
  for (QObject* o : Application->Owner()->children())
    QObject::connect(o, &QObject::destroyed, [&ordem, nome = o->objectName()] { ordem << nome; });
  FinalizaBiblioteca();
  EXPECT_EQ(ordem, (QStringList{"F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5",
                                "F_PesquisaGlobal5Report", "F_Erro", "DataModule_Library"}));
  EXPECT_TRUE(F_Erro.isNull());
  EXPECT_TRUE(DataModule_Library.isNull());
  EXPECT_FALSE(Application->OnException);
  EXPECT_EQ(EstadoBiblioteca(), TEstadoBiblioteca::Liberada);
  // A second release must be harmless: the fixture's TearDown calls it once more in every test
  // that already did.
  FinalizaBiblioteca();
  EXPECT_THROW(VerificaBibliotecaPronta(), Exception);
  EXPECT_EQ(zdb::Connection::fromHandle(handle()), host.get());
}

TEST_F(LibraryFixture, ADBSyncAfterLibExitStartsTheLibraryAgain) {
  // The forms and the data module are gone after this, so the next call has to create them again
  // before adopting the handle.
  FinalizaBiblioteca();
  SincronizaBanco(handle());
  EXPECT_EQ(EstadoBiblioteca(), TEstadoBiblioteca::Sincronizada);
  ASSERT_FALSE(F_Erro.isNull());
  EXPECT_TRUE(database1().Adopted());
  EXPECT_NO_THROW(VerificaBibliotecaPronta());
}

TEST_F(LibraryFixture, TheSecondLibraryKeepsTheReportLookUpUntilUnload) {
  QPointer<QObject> report = F_PesquisaGlobal5Report.data();
  // With false the report look-up survives while the other forms go, so it is deleted by hand
  // below.
  FinalizaBiblioteca(false);
  EXPECT_FALSE(report.isNull());
  EXPECT_TRUE(F_PesquisaGlobal5.isNull());
  delete report.data();
}

}  // namespace
