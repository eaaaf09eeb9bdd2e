#include <QClipboard>
#include <QGuiApplication>

#include "LibraryFixture.h"
#include "core/U_Erro.h"
#include "core/U_ProcessarContabilizacaoInconsistencia.h"

namespace {

const QString kGrava =
    QStringLiteral("BEGIN  ZELTA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
const QString kZera = QStringLiteral(
    "BEGIN  ZELTA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE "
    "ZELTA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");
const QString kTraducao =
    QStringLiteral("select zelta.pkg_erro.mensagem_erro(:1) mensagem from dual");

class Erro : public Biblioteca {
 protected:
  void SetUp() override {
    Biblioteca::SetUp();
    SincronizaBanco(handle());
    host->execute(
        QStringLiteral("insert into zelta.erro_traducao (ordem, padrao, mensagem) "
                       "values (1, '%ORA-01476%', 'Divisão por zero!')"));
    host->clearStatementLog();
  }

  // Translates E, closing whatever the handler shows; returns the text F_Erro showed, or a
  // null string when it did not show.
  QString traduz(const QString& mensagem) {
    QString mostrado;
    auto visto = quandoVisivel(QStringLiteral("F_Erro"), [&](QWidget*) {
      mostrado = F_Erro->Memo1->Text();
      F_Erro->SpeedButton1->click();
    });
    F_Erro->Translate(nullptr, EDatabaseError(mensagem));
    return *visto ? mostrado : QString();
  }
  int enviados(const QString& sql) const { return int(host->statementLog().count(sql)); }
  void pendente(const QString& especie) {
    host->execute(QStringLiteral("insert into zelta_fis.inconsistencia_pendente (codigo_empresa, "
                                 "data, chave, especie, documento, descricao_erro) values (1, "
                                 "sysdate, 7, :e, 'NF 1', 'conta sem saldo')"),
                  {{QStringLiteral("e"), especie}});
  }
};

TEST_F(Erro, ShowsTheServersTextAndKeepsTheRawOne) {
  EXPECT_EQ(traduz(QStringLiteral("ORA-01476: divisor is equal to zero")),
            QStringLiteral("Divisão por zero!"));
  EXPECT_EQ(F_Erro->sMensagemTecnica, QStringLiteral("ORA-01476: divisor is equal to zero"));
  EXPECT_EQ(enviados(kTraducao + QStringLiteral("\r\n")), 1);
}

TEST_F(Erro, OnlyTheExactMarkerSelectsTheInconsistencyList) {
  struct Caso {
    const char* mensagem;
    bool lista;
  };
  const Caso casos[] = {{"CTB_ONLINE: lançamento recusado", true},
                        {"ORA-20000: falha CTB_ONLINE", true},
                        {"erro no fimCTB_ONLINE", true},
                        {"ORA-20000: ctb_online", false},
                        {"CTB ONLINE", false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.mensagem);
    host->clearStatementLog();
    const QString mostrado = traduz(QString::fromUtf8(c.mensagem));
    EXPECT_EQ(mostrado.isNull(), c.lista) << "the error dialog shows only outside the list";
    EXPECT_EQ(enviados(kGrava + QStringLiteral("\r\n")), c.lista ? 1 : 0);
    EXPECT_EQ(enviados(kZera + QStringLiteral("\r\n")), c.lista ? 1 : 0);
  }
}

TEST_F(Erro, AnEmptyListOpensNoWindowAndIsStillCleanedUp) {
  traduz(QStringLiteral("primeiro"));
  host->clearStatementLog();
  auto lista = quandoVisivel(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"),
                             [](QWidget* w) { static_cast<TForm*>(w)->Close(); });
  F_Erro->Translate(nullptr, Exception(QStringLiteral("CTB_ONLINE")));
  QApplication::processEvents();
  EXPECT_FALSE(*lista);
  const QStringList log = host->statementLog();
  ASSERT_GE(log.size(), 2);
  EXPECT_EQ(log.first(), kGrava + QStringLiteral("\r\n"));
  EXPECT_EQ(log.last(), kZera + QStringLiteral("\r\n"));
  EXPECT_EQ(F_Erro->sMensagemTecnica, QStringLiteral("primeiro")) << "kept from before";
}

TEST_F(Erro, TheListShowsTheRecordedInconsistenciesThenClearsThem) {
  pendente(QStringLiteral("NF-e"));
  pendente(QStringLiteral("CT-e"));
  int linhas = -1;
  QString empresa;
  auto lista =
      quandoVisivel(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"), [&](QWidget* w) {
        auto* f = static_cast<TF_ProcessarContabilizacaoInconsistencia*>(w);
        linhas = f->Q_Inconsistencia->RecordCount();
        f->B_Sair->click();
      });
  F_Erro->Translate(nullptr, Exception(QStringLiteral("ORA-20001: CTB_ONLINE conta")));
  QApplication::processEvents();
  EXPECT_TRUE(*lista);
  EXPECT_EQ(linhas, 2);
  EXPECT_EQ(
      host->scalar(QStringLiteral("select count(*) from zelta_fis.inconsistencia_contabilizacao"))
          .toInt(),
      0);
  EXPECT_TRUE(F_ProcessarContabilizacaoInconsistencia.isNull());
}

TEST_F(Erro, AFailingServerNeverLosesTheOriginalMessage) {
  host->executeScript(QStringLiteral("DROP TABLE zelta.ERRO_TRADUCAO;"));
  EXPECT_EQ(traduz(QStringLiteral("ORA-01476: divisor is equal to zero")),
            QStringLiteral("ORA-01476: divisor is equal to zero"));

  // The posting's record step failing: the raw message instead of the list, no cleanup.
  host->executeScript(QStringLiteral("DROP TABLE zelta_fis.INCONSISTENCIA_PENDENTE;"));
  host->clearStatementLog();
  EXPECT_EQ(traduz(QStringLiteral("CTB_ONLINE falhou")), QStringLiteral("CTB_ONLINE falhou"));
  EXPECT_EQ(enviados(kZera + QStringLiteral("\r\n")), 0);

  // Without the host's connection the server is not asked at all.
  database1().SetHandle(nullptr);
  host->clearStatementLog();
  EXPECT_EQ(traduz(QStringLiteral("sem conexão")), QStringLiteral("sem conexão"));
  EXPECT_TRUE(host->statementLog().isEmpty());
  EXPECT_FALSE(database1().Connected());
}

TEST_F(Erro, TechnicalInformationOnTheClipboard) {
  host->execute(
      QStringLiteral("insert into zelta.erro_traducao (ordem, padrao, mensagem) "
                     "values (0, '%duas%', 'linha 1' || chr(13) || chr(10) || "
                     "'linha 2')"));
  traduz(QStringLiteral("duas linhas"));
  F_Erro->Copiarinformaestcnicas1->Click();
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            QStringLiteral("****** Mensagem Exibida ******\r\nlinha 1\r\nlinha 2\r\n\r\n"
                           "****** Mensagem Técnica ******\r\nduas linhas\r\n"));

  // A null translation shows nothing and copies an empty second line.
  host->execute(QStringLiteral("update zelta.erro_traducao set mensagem = '' where ordem = 0"));
  EXPECT_EQ(traduz(QStringLiteral("duas vezes")), QString(""));
  EXPECT_EQ(F_Erro->InformacoesTecnicas(),
            QStringLiteral("****** Mensagem Exibida ******\r\n\r\n\r\n"
                           "****** Mensagem Técnica ******\r\nduas vezes\r\n"));
}

}  // namespace
