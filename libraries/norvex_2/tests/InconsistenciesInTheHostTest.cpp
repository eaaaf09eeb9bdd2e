// The inconsistency report printed to a report archive through the host's print dialog, then
// the archive opened again in the report viewer.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "report/Report.h"
#include "report/Viewer.h"
#include "testsupport/ToolOutput.h"

namespace {

struct Saida {
  int codigo = -1;
  QString texto;
};

Saida roda(const QString& programa, const QStringList& argumentos,
           const QProcessEnvironment& ambiente = QProcessEnvironment::systemEnvironment()) {
  QProcess p;
  p.setProcessEnvironment(ambiente);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(programa, argumentos);
  p.waitForFinished(120000);
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
          QString::fromUtf8(p.readAll())};
}

TEST(InconsistenciesInTheHost, TheReportArchiveReopensInTheViewer) {
  QTemporaryDir dir;
  const QString db = dir.filePath(QStringLiteral("db"));
  const QString out = dir.filePath(QStringLiteral("out"));
  ASSERT_EQ(roda(ZDB_SQL, {db, "--create"}).codigo, 0);
  const Saida pendentes =
      roda(ZDB_SQL,
           {db,
            "insert into zelta_fis.inconsistencia_pendente (codigo_empresa, data, chave, especie, "
            "documento, descricao_erro) values (1, trunc(sysdate), 7, 'NF-e', 'NF 1', 'conta sem "
            "saldo')",
            "insert into zelta_fis.inconsistencia_pendente (codigo_empresa, data, chave, especie, "
            "documento, descricao_erro) values (1, trunc(sysdate), 8, 'CT-e', 'CT 2', 'centro de "
            "custo inativo')"});
  ASSERT_EQ(pendentes.codigo, 0) << pendentes.texto.toStdString();
  // The server's accounting posting refuses every new team, as a failed online posting does.
  const Saida gatilho =
      roda(QStringLiteral("sqlite3"),
           {db + QStringLiteral("/main.db"),
            "CREATE TRIGGER ctb BEFORE INSERT ON EQUIPE_VENDA BEGIN SELECT RAISE(ABORT, "
            "'CTB_ONLINE: lançamento recusado'); END;"});
  ASSERT_EQ(gatilho.codigo, 0) << gatilho.texto.toStdString();

  QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
  ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  ambiente.insert(QStringLiteral("NORVEX_2"), QStringLiteral(NORVEX_2_LIBRARY));
  const Saida host = roda(ERP_HOST,
                          {"--db", db, "--script", SCRIPTS "/inconsistencias.script", "--out", out,
                           "--timeout", "10000"},
                          ambiente);
  ASSERT_EQ(host.codigo, 0) << host.texto.toStdString();

  report::Report arquivo(QStringLiteral("arquivo"));
  arquivo.loadArchive(out + QStringLiteral("/inconsistencias.raf"));
  report::Viewer visualizador(nullptr);
  visualizador.resize(800, 1000);
  visualizador.setReport(&arquivo);
  ASSERT_EQ(visualizador.pageCount(), 1);
  EXPECT_EQ(visualizador.absolutePageNo(), 1);
  // What the viewer holds, printed again and read by pdftotext.
  const QString pdf = dir.filePath(QStringLiteral("de-novo.pdf"));
  arquivo.writePdf(pdf);
  const QString texto = testsupport::toolOutput(QStringLiteral("pdftotext"), {pdf, "-"});
  for (const char* esperado :
       {"Relação Inconsistências Contabilização", "conta sem saldo", "centro de custo inativo",
        "NF-e", "CT-e", "Zelta - Sistemas Corporativos - RB"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n"
                                                             << texto.toStdString();
}

}  // namespace
