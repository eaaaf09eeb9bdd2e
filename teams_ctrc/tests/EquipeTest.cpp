#include "SecondLibraryFixture.h"

#include <QFile>
#include <QHeaderView>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <utility>

#include "core/C_PesquisaGlobal5.h"
#include "core/U_Erro.h"
#include "core/U_ZELTA.h"
#include "db/TDatabase.h"
#include "rtl/Exceptions.h"
#include "teams_ctrc/U_Equipe.h"
#include "teams_ctrc/U_Equipe_Detalhe.h"
#include "testsupport/FullDisk.h"
#include "vcl/Guard.h"

namespace {

class Teams : public SecondLibraryFixture {
 protected:
  void SetUp() override {
    SecondLibraryFixture::SetUp();
    Application->CreateForm(lista);
    lista->FormShow(nullptr);
    detalhe = lista->Detalhe();
    detalhe->MainTable = lista->Q_Equipe;
    detalhe->Direitos = LeDireitos();
  }
  void TearDown() override {
    delete detalhe;
    delete lista;
    SecondLibraryFixture::TearDown();
  }
  int equipes(const QString& where = "1 = 1") {
    return valor("select count(*) from zelta_ven.equipe_venda where " + where).toInt();
  }
  TQuery& q() { return *lista->Q_Equipe; }
  void nova(const QString& codigo) {
    detalhe->Novo();
    q().FieldByName("CODIGO_EQUIPE_VENDA").SetAsString(codigo);
    q().FieldByName("DESCRICAO").SetAsString("EQUIPE " + codigo);
  }

  TF_Equipe* lista = nullptr;
  TF_Equipe_Detalhe* detalhe = nullptr;
};

TEST_F(Teams, NextSequenceValueNeverGivenBack) {
  const double primeiro = ProximoSequencial(" ZELTA_VEN.SQ_EQUIPE_VENDA ");
  host->beginTransaction();
  const double segundo = ProximoSequencial("ZELTA_VEN.SQ_EQUIPE_VENDA");
  host->rollback();
  EXPECT_EQ(segundo, primeiro + 1);
  EXPECT_EQ(ProximoSequencial("ZELTA_VEN.SQ_EQUIPE_VENDA"), primeiro + 2);
  try {
    ProximoSequencial("ZELTA_VEN.SQ_NAO_EXISTE");
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message, "Sequence ZELTA_VEN.SQ_NAO_EXISTE não existe!");
    EXPECT_TRUE(e.TechnicalDetail.contains("ORA-02289")) << e.TechnicalDetail.toStdString();
  }
  // Past the double's exact integers the key would come back as another: refused.
  host->executeScript("SELECT zdb_setval('ZELTA_VEN.SQ_EQUIPE_VENDA', 9007199254740991)");
  EXPECT_EQ(ProximoSequencial("ZELTA_VEN.SQ_EQUIPE_VENDA"), 9007199254740992.0);
  try {
    ProximoSequencial("ZELTA_VEN.SQ_EQUIPE_VENDA");
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message,
              "Sequence ZELTA_VEN.SQ_EQUIPE_VENDA: o valor 9007199254740993 passa do limite de "
              "9007199254740992.");
  }
  host->clearStatementLog();
  EXPECT_THROW(ProximoSequencial("DUAL; DELETE ZELTA_VEN.EQUIPE_VENDA"), EDatabaseError);
  EXPECT_TRUE(host->statementLog().isEmpty()) << "refused before any SQL";
}

// The keys of a new member or user on a database whose disk is full: the disk's reason, as the
// server gives it and the error window shows it, not a sequence said to be missing.
TEST(TeamsOnAFullDisk, ANewKeyTellsTheDisksReason) {
  testsupport::FullDisk disk(2048);
  if (!disk.available()) GTEST_SKIP() << "mounting a tmpfs needs root";
  InicializaBiblioteca();
  const QString dir = disk.filePath("erp");
  zdb::erp::createDatabase(dir);
  auto host = zdb::Connection::open(dir);
  SincronizaBanco(host->handle());
  EXPECT_EQ(ProximoSequencial("ZELTA_VEN.SQ_EQUIPE_VENDA_USUARIO"), 1);
  disk.fill();
  for (const char* sequencia :
       {"ZELTA_VEN.SQ_EQUIPE_VENDA_MEMBRO", "ZELTA_VEN.SQ_EQUIPE_VENDA_USUARIO"}) {
    SCOPED_TRACE(sequencia);
    try {
      ProximoSequencial(sequencia);
      ADD_FAILURE() << "a key on a full disk";
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(zdb::erp::inPortuguese(e.Message),
                "ORA-01114: erro de E/S ao gravar o bloco no arquivo sequences.db (não há espaço "
                "livre no disco)");
    }
  }
  FinalizaBiblioteca(false);
}

TEST_F(Teams, SavingOutsideAndInsideTheHostsTransaction) {
  nova("77");
  detalhe->Grava();
  EXPECT_EQ(equipes("codigo_equipe_venda = 77"), 1);
  EXPECT_FALSE(host->inTransaction());
  EXPECT_FALSE(q().UpdatesPending());

  // Inside the host's transaction the save is a savepoint: the host decides.
  host->beginTransaction();
  host->execute(
      "insert into zelta_ven.equipe_venda (id_equipe_venda, codigo_equipe_venda, "
      "descricao) values (900, 900, 'DO HOST')");
  nova("78");
  detalhe->Grava();
  EXPECT_TRUE(host->inTransaction());
  nova("");
  EXPECT_THROW(detalhe->Grava(), Exception);
  EXPECT_EQ(q().State(), dsInsert) << "the record stays editable";
  EXPECT_TRUE(host->inTransaction()) << "a failed save rolls back only its own work";
  EXPECT_EQ(equipes("id_equipe_venda = 900"), 1);
  q().Cancel();
  q().Locate("CODIGO_EQUIPE_VENDA", 78);
  dialogs.answer(mrYes);
  TQuery* tabela = &q();
  detalhe->ExcluiRegistro(tabela);
  EXPECT_EQ(equipes("codigo_equipe_venda = 78"), 0);
  EXPECT_TRUE(host->inTransaction());
  host->rollback();
  EXPECT_EQ(equipes("id_equipe_venda = 900"), 0);
  EXPECT_EQ(equipes("codigo_equipe_venda = 78"), 0) << "the host rolled its transaction back";
}

TEST_F(Teams, MissingTeamCodeStopsThePostWithItsMessage) {
  nova("");
  try {
    detalhe->Grava();
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "Atenção! Informe o campo \"Equipe\" ");
  }
  EXPECT_EQ(q().State(), dsInsert);
  q().Cancel();
  EXPECT_EQ(equipes(), 4);
}

TEST_F(Teams, DeleteAnsweredNoStartsNothing) {
  dialogs.answer(mrNo);
  host->clearStatementLog();
  TQuery* tabela = &q();
  detalhe->ExcluiRegistro(tabela);
  EXPECT_EQ(dialogs.last().text, "Deseja excluir registro?\n\nEquipe 10 - EQUIPE SUL");
  EXPECT_EQ(equipes(), 4);
  for (const QString& s : host->statementLog())
    EXPECT_FALSE(s.contains("SAVEPOINT", Qt::CaseInsensitive) || s.startsWith("delete"))
        << s.toStdString();
}

TEST_F(Teams, RecordChangedComparesTextsAndInsertsByNulls) {
  EXPECT_FALSE(RegistroAlterado(nullptr));
  q().Edit();
  EXPECT_FALSE(RegistroAlterado(&q()));
  q().FieldByName("DESCRICAO").SetAsString("OUTRA");
  EXPECT_TRUE(RegistroAlterado(&q()));
  q().Cancel();
  // A null that became empty text is no change.
  host->execute("update zelta_ven.equipe_venda set descricao = null where id_equipe_venda = 1");
  q().Close();
  q().Open();
  q().Edit();
  q().FieldByName("DESCRICAO").SetAsString("");
  EXPECT_FALSE(RegistroAlterado(&q()));
  q().Cancel();
  TQuery simples;
  simples.SetDatabaseName("Data_Base");
  simples.SQL().Add("select * from zelta_ven.equipe_venda");
  simples.SetCachedUpdates(true);
  simples.Open();
  simples.Insert();
  EXPECT_FALSE(RegistroAlterado(&simples)) << "every field still null";
  simples.FieldByName("DESCRICAO").SetAsString("X");
  EXPECT_TRUE(RegistroAlterado(&simples));
  simples.Cancel();
}

// What the clerk reads when the server refuses an action of the register's buttons.
QString mostradoPeloErro(TSpeedButton* botao) {
  QString mostrado;
  WhenVisible erro("F_Erro", [&](QWidget*) {
    mostrado = F_Erro->Memo1->Text();
    F_Erro->SpeedButton1->click();
  });
  vcl::guarded(botao, [botao] { botao->Click(); });
  return mostrado;
}

// The register shown on the database the plug-in was handed, its detail form on a new team.
std::pair<TF_Equipe*, TF_Equipe_Detalhe*> abreNovaEquipe(const QString& codigo,
                                                         const QString& descricao) {
  TF_Equipe* lista = nullptr;
  Application->CreateForm(lista);
  lista->FormShow(nullptr);
  TF_Equipe_Detalhe* detalhe = lista->Detalhe();
  detalhe->MainTable = lista->Q_Equipe;
  detalhe->Direitos = LeDireitos();
  detalhe->Novo();
  lista->Q_Equipe->FieldByName("CODIGO_EQUIPE_VENDA").SetAsString(codigo);
  lista->Q_Equipe->FieldByName("DESCRICAO").SetAsString(descricao);
  return {lista, detalhe};
}

// A team saved through the detail form on a database whose disk is full: the error window tells
// the disk's reason as the server gives it, and nothing is written.
TEST(TeamsOnAFullDisk, ASaveTellsTheDisksReason) {
  testsupport::FullDisk disk(2048);
  if (!disk.available()) GTEST_SKIP() << "mounting a tmpfs needs root";
  vcl::ScopedDialogRecorder dialogs;
  InicializaBiblioteca();
  const QString dir = disk.filePath("erp");
  zdb::erp::createDatabase(dir);
  auto host = zdb::Connection::open(dir);
  SincronizaBanco(host->handle());
  auto [lista, detalhe] = abreNovaEquipe("90", "EQUIPE 90");
  disk.fill();
  EXPECT_EQ(mostradoPeloErro(detalhe->B_Grava),
            "ORA-01114: erro de E/S ao gravar o bloco no arquivo main.db (não há espaço livre no "
            "disco)");
  EXPECT_EQ(host->scalar("select count(*) from zelta_ven.equipe_venda").toInt(), 0);
  lista->Q_Equipe->Cancel();
  lista->Q_Equipe->CancelUpdates();
  delete detalhe;
  delete lista;
  FinalizaBiblioteca(false);
}

// A folder an earlier build made, its teams' table without a column this build's seed has:
// the register opens on it, keeps its teams and saves a new one with the column.
TEST(TeamsOnAnOlderFolder, ANewTeamIsSavedBesideTheKeptOnes) {
  QTemporaryDir tmp;
  const QString dir = tmp.filePath("erp");
  zdb::erp::createDatabase(dir);
  // As the earlier build left it, written by SQLite's own shell.
  QProcess sqlite;
  sqlite.start("sqlite3", {"-batch", dir + "/main.db",
                           "INSERT INTO equipe_venda (id_equipe_venda, codigo_equipe_venda, "
                           "descricao) VALUES (1, 10, 'EQUIPE SUL'); ALTER TABLE equipe_venda "
                           "DROP COLUMN id_grupo_regiao_venda; PRAGMA application_id = 0;"});
  ASSERT_TRUE(sqlite.waitForFinished(30000));
  ASSERT_EQ(sqlite.exitCode(), 0) << sqlite.readAllStandardError().toStdString();
  // Its team's key taken from the sequence, as the register takes it.
  sqlite.start("sqlite3", {"-batch", dir + "/sequences.db",
                           "INSERT INTO zdb_sequence (name, value) VALUES "
                           "('ZELTA_VEN.SQ_EQUIPE_VENDA', 1);"});
  ASSERT_TRUE(sqlite.waitForFinished(30000));
  ASSERT_EQ(sqlite.exitCode(), 0) << sqlite.readAllStandardError().toStdString();
  InicializaBiblioteca();
  auto host = zdb::Connection::open(dir);
  SincronizaBanco(host->handle());
  auto [lista, detalhe] = abreNovaEquipe("20", "EQUIPE NORTE");
  detalhe->Grava();
  EXPECT_EQ(host->scalar("select descricao from zelta_ven.equipe_venda where "
                         "codigo_equipe_venda = 10"),
            QVariant("EQUIPE SUL"));
  EXPECT_EQ(host->scalar("select count(*) from zelta_ven.equipe_venda where "
                         "codigo_equipe_venda = 20 and id_grupo_regiao_venda is null"),
            QVariant(1));
  delete detalhe;
  delete lista;
  FinalizaBiblioteca(false);
}

// A disk with a few kilobytes left when the desktop starts, the sequences' store not made yet
// (a folder of an earlier build): a new user's key tells that the disk is full, never that its
// sequence is missing.
TEST(TeamsOnAFullDisk, AKeyWithAFewKilobytesLeftTellsTheDisksReason) {
  for (int left : {52, 56, 60, 64, 68}) {
    SCOPED_TRACE(left);
    testsupport::FullDisk disk(2048);
    if (!disk.available()) GTEST_SKIP() << "mounting a tmpfs needs root";
    const QString dir = disk.filePath("erp");
    zdb::erp::createDatabase(dir);
    ASSERT_TRUE(QFile::remove(dir + "/sequences.db"));
    disk.fill(left);
    InicializaBiblioteca();
    auto host = zdb::Connection::open(dir);
    SincronizaBanco(host->handle());
    try {
      for (int i = 0; i < 200; ++i)
        ProximoSequencial("ZELTA_VEN.SQ_EQUIPE_VENDA_USUARIO");
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(zdb::erp::inPortuguese(e.Message),
                "ORA-01114: erro de E/S ao gravar o bloco no arquivo sequences.db (não há espaço "
                "livre no disco)");
    }
    FinalizaBiblioteca(false);
  }
}

TEST_F(Teams, ATeamCodeIsStoredOnce) {
  nova("10");
  EXPECT_EQ(mostradoPeloErro(detalhe->B_Grava), "Registro já cadastrado!");
  EXPECT_EQ(equipes("codigo_equipe_venda = 10"), 1);
  EXPECT_EQ(q().State(), dsEdit) << "the record stays to be mended";
  // The constraint as the server names it, no words of the engine underneath.
  EXPECT_EQ(F_Erro->sMensagemTecnica,
            "ORA-00001: unique constraint (ZELTA_VEN.UK_EQUIPE_VENDA_CODIGO) violated");
  q().Cancel();
  q().CancelUpdates();
  // Changing a team's code to another team's is refused alike.
  q().Locate("CODIGO_EQUIPE_VENDA", 20);
  q().Edit();
  q().FieldByName("CODIGO_EQUIPE_VENDA").SetAsString("30");
  EXPECT_EQ(mostradoPeloErro(detalhe->B_Grava), "Registro já cadastrado!");
  EXPECT_EQ(equipes("codigo_equipe_venda = 30"), 1);
  q().Cancel();
  q().CancelUpdates();
}

// A team's code as the clerk types it in the detail form: stored and listed whole, its digits
// stopping where the column's 64 bits end, or refused with the reason while the form stays
// open on it; never another number.
TEST_F(Teams, ATypedTeamCodeIsStoredWholeOrRefused) {
  lista->Show();
  struct Guardado {
    const char* digitado;
    const char* guardado;
  };
  const Guardado guardados[] = {{"2147483647", "2147483647"},
                                {"2147483648", "2147483648"},
                                {"4294967306", "4294967306"},
                                {"100000000000000", "100000000000000"},
                                {"-2147483649", "-2147483649"},
                                {"-9223372036854775808", "-9223372036854775808"},
                                {"9223372036854775807", "9223372036854775807"},
                                {"999999999999999999999999999999", "999999999999999999"},
                                {"-9223372036854775809", "-922337203685477580"}};
  const char* const recusados[] = {"1-2", "+-1"};
  // The keys from the sequence are past 32 bits too.
  host->executeScript("SELECT zdb_setval('ZELTA_VEN.SQ_EQUIPE_VENDA', 2147483647)");
  TQuery* tabela = &q();
  const auto digita = [&](const QString& codigo, const std::function<void()>& depois) {
    WhenVisible aberto("F_Equipe_Detalhe", [&](QWidget* w) {
      QApplication::setActiveWindow(w);
      QApplication::processEvents();
      ASSERT_EQ(QApplication::focusWidget(), detalhe->DBEdit1);
      QTest::keyClicks(detalhe->DBEdit1, codigo);
      depois();
      if (detalhe->isVisible()) {
        dialogs.answer(mrNo);
        detalhe->B_Sair->Click();
      }
    });
    detalhe->NovoRegistro(tabela);
    EXPECT_TRUE(*aberto) << codigo.toStdString();
  };
  for (const Guardado& g : guardados) {
    const QString codigo = QString::fromLatin1(g.guardado);
    const QString descricao = "NOVA " + QString::fromLatin1(g.digitado);
    digita(QString::fromLatin1(g.digitado), [&] {
      QTest::keyClick(detalhe->DBEdit1, Qt::Key_Tab);
      QTest::keyClicks(detalhe->DBEdit2, descricao);
      detalhe->B_Grava->Click();
    });
    EXPECT_EQ(valor("select to_char(codigo_equipe_venda) from zelta_ven.equipe_venda where "
                    "descricao = '" +
                    descricao + "'")
                  .toString(),
              codigo);
    EXPECT_EQ(q().FieldByName("DESCRICAO").AsString(), descricao);
    EXPECT_EQ(valor("select to_char(id_equipe_venda) from zelta_ven.equipe_venda where "
                    "descricao = '" +
                    descricao + "'")
                  .toString(),
              q().FieldByName("ID_EQUIPE_VENDA").AsString());
    EXPECT_GT(q().FieldByName("ID_EQUIPE_VENDA").AsLargeInt(), 2147483647);
    EXPECT_EQ(lista->DBGrid1->currentIndex().siblingAtColumn(0).data().toString(), codigo)
        << "the list shows what was stored";
  }
  for (const char* c : recusados) {
    const QString codigo = QString::fromLatin1(c);
    QString lido;
    digita(codigo, [&] {
      WhenVisible erro("F_Erro", [&](QWidget*) {
        lido = F_Erro->Memo1->Text();
        F_Erro->SpeedButton1->click();
      });
      QTest::keyClick(detalhe->DBEdit1, Qt::Key_Tab);
      EXPECT_TRUE(*erro) << c;
      EXPECT_EQ(detalhe->focusWidget(), detalhe->DBEdit1) << "the clerk mends it there";
      EXPECT_TRUE(detalhe->DBEdit1->text().isEmpty());
    });
    EXPECT_EQ(lido, "'" + codigo + "' não é um valor inteiro válido");
  }
  EXPECT_EQ(equipes(), 4 + int(std::size(guardados)));
}

// Members and users go with their team; a team that orders refer to is kept.
TEST_F(Teams, DeletingATeamTakesItsMembersAndUsers) {
  nova("81");
  detalhe->Grava();
  const qint64 id = q().FieldByName("ID_EQUIPE_VENDA").AsInteger();
  const QString naEquipe = QStringLiteral("id_equipe_venda = %1").arg(id);
  host->execute(QStringLiteral("insert into zelta_ven.equipe_venda_membro (id_equipe_venda_membro, "
                               "id_equipe_venda, codigo_representante) values (900, %1, 102)")
                    .arg(id));
  host->execute(
      QStringLiteral(
          "insert into zelta_ven.equipe_venda_usuario (id_equipe_venda_usuario, id_equipe_venda, "
          "username, visualiza_pedido_equipe) values (900, %1, 'PEDRO', 1)")
          .arg(id));
  dialogs.answer(mrYes);
  vcl::guarded(lista->B_Exclui, [this] { lista->B_Exclui->Click(); });
  EXPECT_EQ(equipes(naEquipe), 0);
  EXPECT_EQ(valor("select count(*) from zelta_ven.equipe_venda_membro where " + naEquipe).toInt(),
            0);
  EXPECT_EQ(valor("select count(*) from zelta_ven.equipe_venda_usuario where " + naEquipe).toInt(),
            0);
  // A member row of no team is refused by the server.
  EXPECT_THROW(
      host->execute(
          QStringLiteral("insert into zelta_ven.equipe_venda_membro (id_equipe_venda_membro, "
                         "id_equipe_venda, codigo_representante) values (901, %1, 102)")
              .arg(id)),
      std::exception);

  ASSERT_GT(valor("select count(*) from zelta_ven.pedido where id_equipe_venda = 1").toInt(), 0);
  q().Locate("ID_EQUIPE_VENDA", 1);
  dialogs.answer(mrYes);
  EXPECT_EQ(mostradoPeloErro(lista->B_Exclui),
            "Registro não pode ser excluído: existem registros dependentes!");
  EXPECT_EQ(equipes("id_equipe_venda = 1"), 1);
  EXPECT_GT(
      valor("select count(*) from zelta_ven.equipe_venda_membro where id_equipe_venda = 1").toInt(),
      0);
}

// A refused delete or save leaves the list on the row the clerk was on, and the question
// names the team that would go.
TEST_F(Teams, ARefusedDeleteOrSaveKeepsTheListOnItsRow) {
  lista->Show();
  const auto naLinha = [this](qint64 id) {
    EXPECT_EQ(q().FieldByName("ID_EQUIPE_VENDA").AsInteger(), id);
    EXPECT_EQ(lista->DBGrid1->currentIndex().row(), q().RecNo() - 1) << "the grid shows it";
  };
  q().Locate("ID_EQUIPE_VENDA", 1);
  for (int vez = 0; vez < 2; ++vez) {
    dialogs.answer(mrYes);
    EXPECT_EQ(mostradoPeloErro(lista->B_Exclui),
              "Registro não pode ser excluído: existem registros dependentes!");
    EXPECT_EQ(perguntas().last(), "Deseja excluir registro?\n\nEquipe 10 - EQUIPE SUL");
    naLinha(1);
  }
  EXPECT_EQ(equipes(), 4);

  // A new team refused by the server and then dropped: back on the team selected before.
  q().Locate("ID_EQUIPE_VENDA", 3);
  WhenVisible novo("F_Equipe_Detalhe", [&](QWidget*) {
    q().FieldByName("CODIGO_EQUIPE_VENDA").SetAsString("10");
    EXPECT_EQ(mostradoPeloErro(detalhe->B_Grava), "Registro já cadastrado!");
    dialogs.answer(mrNo);
    detalhe->B_Sair->Click();
  });
  TQuery* tabela = &q();
  detalhe->NovoRegistro(tabela);
  ASSERT_TRUE(*novo);
  naLinha(3);
  EXPECT_FALSE(q().UpdatesPending());
}

// The insert right alone lets a clerk give the team he creates all its members and users; a
// team stored before stays unchangeable.
TEST_F(Teams, AnInsertOnlyUserCompletesTheTeamHeCreates) {
  direito("NO_UPDATE", 1);
  const auto escolhe = [](const char* texto) {
    return std::make_unique<WhenVisible>("F_PesquisaGlobal5", [texto](QWidget*) {
      F_PesquisaGlobal5->Word_Search->SetText(QString::fromLatin1(texto));
      F_PesquisaGlobal5->B_Localiza->click();
    });
  };
  QStringList recusas;
  WhenVisible olha("F_Equipe_Detalhe", [&](QWidget*) {
    q().FieldByName("CODIGO_EQUIPE_VENDA").SetAsString("61");
    q().FieldByName("DESCRICAO").SetAsString("EQUIPE NOVA");
    const struct {
      TSpeedButton* botao;
      const char* escolha;
    } adicoes[] = {{detalhe->b_adicionaMembro, "ANA"},
                   {detalhe->b_adicionaMembro, "GUSTAVO"},
                   {detalhe->b_adicionaUsuario, "PEDRO"}};
    for (const auto& a : adicoes) {
      const auto pesquisa = escolhe(a.escolha);
      try {
        a.botao->Click();
      } catch (const Exception& e) {
        recusas << e.Message;
      }
      EXPECT_TRUE(**pesquisa) << a.escolha;
    }
    detalhe->B_Sair->Click();
  });
  TQuery* tabela = &q();
  detalhe->NovoRegistro(tabela);
  ASSERT_TRUE(*olha);
  EXPECT_EQ(recusas, QStringList());
  const QString daEquipe = QStringLiteral(
      " where id_equipe_venda = (select id_equipe_venda from zelta_ven.equipe_venda where "
      "codigo_equipe_venda = 61)");
  EXPECT_EQ(valor("select count(*) from zelta_ven.equipe_venda_membro" + daEquipe).toInt(), 2);
  EXPECT_EQ(valor("select count(*) from zelta_ven.equipe_venda_usuario" + daEquipe).toInt(), 1);

  q().Locate("ID_EQUIPE_VENDA", 1);
  q().Edit();
  q().FieldByName("DESCRICAO").SetAsString("OUTRA");
  try {
    detalhe->Grava();
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "Usuário sem permissão para alterar registros nesta tela.");
  }
  q().Cancel();
  EXPECT_EQ(equipes("descricao = 'OUTRA'"), 0);
}

TEST_F(Teams, EmptyListsSayThereIsNothingToDelete) {
  nova("79");
  detalhe->Grava();
  detalhe->FormShow(nullptr);
  EXPECT_TRUE(detalhe->Q_EquipeMembro->IsEmpty());
  detalhe->b_excluiMembroClick(nullptr);
  detalhe->b_excluiUsuarioClick(nullptr);
  EXPECT_EQ(perguntas(), (QStringList{"Nenhum registro encontrado para exclusão!",
                                      "Nenhum registro encontrado para exclusão!"}));

  // With a row each, the question names it; No keeps it, Yes removes it at once.
  const qint64 id = q().FieldByName("ID_EQUIPE_VENDA").AsInteger();
  host->execute(QStringLiteral("insert into zelta_ven.equipe_venda_membro (id_equipe_venda_membro, "
                               "id_equipe_venda, codigo_representante) values (900, %1, 106)")
                    .arg(id));
  host->execute(
      QStringLiteral(
          "insert into zelta_ven.equipe_venda_usuario (id_equipe_venda_usuario, id_equipe_venda, "
          "username, visualiza_pedido_equipe) values (900, %1, 'PEDRO', 0)")
          .arg(id));
  detalhe->FormShow(nullptr);
  const QString daEquipe = QStringLiteral(" where id_equipe_venda = %1").arg(id);
  for (const QString tabela : {"equipe_venda_membro", "equipe_venda_usuario"}) {
    for (const TModalResult resposta : {mrNo, mrYes}) {
      dialogs.answer(resposta);
      if (tabela.endsWith("membro"))
        detalhe->b_excluiMembroClick(nullptr);
      else
        detalhe->b_excluiUsuarioClick(nullptr);
      EXPECT_EQ(valor("select count(*) from zelta_ven." + tabela + daEquipe).toInt(),
                resposta == mrNo ? 1 : 0);
    }
  }
  const QString agente = valor(
                             "select nome_fantasia from zelta_fin.representante where "
                             "codigo_representante = 106")
                             .toString();
  EXPECT_EQ(perguntas().mid(2), (QStringList{"Deseja realmente excluir o agente " + agente + "?",
                                             "Deseja realmente excluir o agente " + agente + "?",
                                             "Deseja realmente excluir o usuário PEDRO?",
                                             "Deseja realmente excluir o usuário PEDRO?"}));
}

TEST_F(Teams, AgentsOfferedFollowTheTeamAndTheConfigurationTable) {
  // Team 1 has agents 101 (a manager, also in team 2), 102 and 103.
  const auto oferecidos = [](qint64 equipe) {
    QStringList codigos;
    TQuery q;
    q.SetDatabaseName("Data_Base");
    q.SQL().Add(SqlAgentesDisponiveis(equipe));
    for (q.Open(); !q.Eof(); q.Next())
      codigos << q.FieldByName("Código").AsString();
    return codigos;
  };
  const QStringList equipe1 = oferecidos(1);
  const QStringList nova = oferecidos(999);
  EXPECT_FALSE(equipe1.contains("101"));
  EXPECT_TRUE(nova.contains("101")) << "a manager may be in several teams";
  EXPECT_FALSE(nova.contains("102")) << "a salesperson only in one";
  host->execute("delete from zelta.config_zelta");
  EXPECT_TRUE(oferecidos(999).contains("102")) << "an empty configuration table lists them all";
  EXPECT_EQ(SqlUsuariosDisponiveis(1234567890123).count("1234567890123"), 1);
}

TEST_F(Teams, ReadOnlyShowingChangesNoMemberOrUserRow) {
  direito("NO_UPDATE", 1);
  q().Locate("ID_EQUIPE_VENDA", 1);
  bool visto = false;
  WhenVisible olha("F_Equipe_Detalhe", [&](QWidget*) {
    visto = true;
    EXPECT_TRUE(detalhe->SomenteLeitura());
    for (TSpeedButton* b :
         {detalhe->B_Novo, detalhe->B_Grava, detalhe->b_adicionaMembro, detalhe->b_excluiMembro,
          detalhe->b_adicionaUsuario, detalhe->b_excluiUsuario})
      EXPECT_FALSE(b->Enabled()) << b->Name().toStdString();
    EXPECT_TRUE(detalhe->B_Sair->Enabled());
    EXPECT_TRUE(detalhe->DBTVUsuarios->table()->ReadOnly()) << "the check box cannot tick";
    // Nor can a code path that reaches the users' list.
    TQuery& usuarios = *detalhe->Q_EquipeUsuario;
    ASSERT_FALSE(usuarios.IsEmpty());
    EXPECT_THROW(usuarios.Edit(), Exception);
    detalhe->AtualizaBotaoUsuario();
    EXPECT_FALSE(detalhe->b_adicionaUsuario->Enabled()) << "a list event re-enables nothing";
    detalhe->B_Sair->Click();
  });
  TQuery* tabela = &q();
  detalhe->AlteraRegistro(tabela);
  EXPECT_TRUE(visto);
  EXPECT_EQ(valor("select sum(visualiza_pedido_equipe) from zelta_ven.equipe_venda_usuario "
                  "where id_equipe_venda = 1")
                .toInt(),
            2);
  EXPECT_TRUE(dialogs.asked().empty()) << "closing read-only asks nothing";

  // The next insert gives the controls back their earlier states.
  direito("NO_UPDATE", 0);
  WhenVisible novo("F_Equipe_Detalhe", [&](QWidget*) {
    EXPECT_TRUE(detalhe->B_Grava->Enabled());
    EXPECT_TRUE(detalhe->b_adicionaMembro->Enabled());
    EXPECT_FALSE(detalhe->DBTVUsuarios->table()->ReadOnly());
    q().Cancel();
    detalhe->B_Sair->Click();
  });
  detalhe->NovoRegistro(tabela);
  EXPECT_TRUE(*novo);
}

// Every showing starts in the first field, also after the user left the cursor elsewhere.
TEST_F(Teams, EachShowingStartsInTheFirstField) {
  q().Locate("ID_EQUIPE_VENDA", 1);
  TQuery* tabela = &q();
  for (int vez = 0; vez < 2; ++vez) {
    WhenVisible olha("F_Equipe_Detalhe", [&](QWidget*) {
      EXPECT_EQ(detalhe->ActiveControl(), detalhe->DBEdit1) << "showing " << vez + 1;
      detalhe->DBEdit2->SetFocus();
      detalhe->B_Sair->Click();
    });
    detalhe->AlteraRegistro(tabela);
    EXPECT_TRUE(*olha);
  }
}

// Ctrl+Tab and Ctrl+Shift+Tab turn the detail form's pages, from the team's fields as from a
// page's grid; a plain Tab still moves to the next field.
TEST_F(Teams, CtrlTabTurnsTheDetailFormsPages) {
  q().Locate("ID_EQUIPE_VENDA", 1);
  QStringList paginas;
  WhenVisible olha("F_Equipe_Detalhe", [&](QWidget* w) {
    QApplication::setActiveWindow(w);
    QApplication::processEvents();
    const auto pagina = [&] { paginas << detalhe->pgDados->ActivePage()->Caption(); };
    pagina();
    QTest::keyClick(detalhe->DBEdit1, Qt::Key_Tab, Qt::ControlModifier);
    pagina();
    EXPECT_EQ(QApplication::focusWidget(), detalhe->DBEdit1) << "the field keeps the focus";
    QTest::keyClick(detalhe->DBEdit1, Qt::Key_Tab, Qt::ControlModifier);
    pagina();
    // As the keyboard sends it: Backtab with Shift and Ctrl.
    QTest::keyClick(detalhe->DBEdit1, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    pagina();
    QWidget* grade = detalhe->DBTVUsuarios->table();
    grade->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), grade);
    QTest::keyClick(grade, Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    pagina();
    EXPECT_NE(QApplication::focusWidget(), grade) << "the focus leaves the page put away";
    detalhe->DBEdit1->setFocus();
    QApplication::processEvents();
    QTest::keyClick(detalhe->DBEdit1, Qt::Key_Tab);
    pagina();
    EXPECT_EQ(QApplication::focusWidget(), detalhe->DBEdit2);
    detalhe->B_Sair->Click();
  });
  TQuery* tabela = &q();
  detalhe->AlteraRegistro(tabela);
  ASSERT_TRUE(*olha);
  EXPECT_EQ(paginas,
            (QStringList{"Membros", "Usuários", "Membros", "Usuários", "Membros", "Membros"}));
}

// A double click on the titles sorts; only one on a row opens it.
TEST_F(Teams, DoubleClickOnTheTitlesOpensNothing) {
  lista->Show();
  int abertos = 0;
  lista->DBGrid1->OnDblClick = [&](TObject*) { ++abertos; };
  quint64 quando = 1000;
  const auto duplo = [&](QWidget* w) {
    const QPointF p(10, 5);
    QMouseEvent e(QEvent::MouseButtonDblClick, p, w->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
    e.setTimestamp(++quando);
    QApplication::sendEvent(w, &e);
  };
  duplo(lista->DBGrid1->horizontalHeader()->viewport());
  EXPECT_EQ(abertos, 0);
  duplo(lista->DBGrid1->viewport());
  EXPECT_EQ(abertos, 1);
}

}  // namespace

namespace {

TEST_F(SecondLibraryFixture, EachListOwnsItsDetailForm) {
  TF_Equipe* primeira = nullptr;
  TF_Equipe* segunda = nullptr;
  Application->CreateForm(primeira);
  Application->CreateForm(segunda);
  QPointer<TF_Equipe_Detalhe> detalhe1 = primeira->Detalhe();
  QPointer<TF_Equipe_Detalhe> detalhe2 = segunda->Detalhe();
  ASSERT_TRUE(detalhe1 && detalhe2);
  EXPECT_NE(detalhe1.data(), detalhe2.data());
  EXPECT_EQ(detalhe2->Lista(), segunda);
  vcl::Free(primeira);
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  EXPECT_TRUE(detalhe1.isNull()) << "released with its list";
  ASSERT_FALSE(detalhe2.isNull()) << "the other list's form stays";
  EXPECT_EQ(detalhe2->DBEdit1->DataSource(), segunda->DS_Equipe);
  vcl::Free(segunda);
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(detalhe2.isNull());
}

}  // namespace
