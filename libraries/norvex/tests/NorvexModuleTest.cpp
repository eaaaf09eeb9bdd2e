#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWidget>

#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "hostapi/HostDialogs.h"
#include "hostapi/PluginExports.h"
#include "testsupport/WhenVisible.h"
#include "zdb/Connection.h"
#include "zdb/Erp.h"

namespace {

// The exports as the host resolves them.
using DBSyncFn = hostapi::DBSyncFn*;
using LibExitFn = hostapi::LibExitFn*;
using FormFn = hostapi::FormEntryFn*;

// The host's side of the dialogs: records what the plug-in asks, answers OK.
struct Perguntas {
  struct Pergunta {
    int kind;
    int type;
    QString text;
  };
  std::vector<Pergunta> feitas;
  NvHostDialogs table{NV_HOST_DIALOGS_VERSION, this, &Perguntas::ask};

  static void ask(void* context, const NvDialogRequest* r, NvDialogAnswer* a) {
    auto* self = static_cast<Perguntas*>(context);
    self->feitas.push_back({r->kind, r->messageType, QString::fromUtf8(r->text ? r->text : "")});
    a->result = 1;
  }
};

using testsupport::visibleWindow;
using testsupport::WhenVisible;

void clica(QWidget* janela, const char* botao) {
  auto* b = janela->findChild<QAbstractButton*>(QString::fromLatin1(botao));
  ASSERT_NE(b, nullptr) << botao;
  b->click();
}

class NorvexModule : public ::testing::Test {
 protected:
  void SetUp() override {
    host = zdb::erp::openMemory();
    qApp->setProperty(NV_HOST_DIALOGS_PROPERTY, QVariant::fromValue(quintptr(&perguntas.table)));
    lib = dlopen(NORVEX_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    dbSync = reinterpret_cast<DBSyncFn>(dlsym(lib, "DBSync"));
    libExit = reinterpret_cast<LibExitFn>(dlsym(lib, "LibExit"));
    comissoes = reinterpret_cast<FormFn>(dlsym(lib, "Ex_F_RComissoesFaturamentoLiquidacao"));
    ASSERT_TRUE(dbSync && libExit && comissoes);
  }
  void TearDown() override {
    if (lib) {
      libExit();
      EXPECT_EQ(dlclose(lib), 0);
    }
    qApp->setProperty(NV_HOST_DIALOGS_PROPERTY, QVariant());
    EXPECT_EQ(zdb::Connection::fromHandle(host->handle()), host.get()) << "host kept its link";
  }

  void sessao(const QString& name, const QString& value, int order) {
    host->execute(QStringLiteral("insert into zelta.zelta_session (name, c_value, n_value) "
                                 "values (:n, :v, :o)"),
                  {{"n", name}, {"v", value}, {"o", order}});
  }
  int contem(const QString& part) const {
    int n = 0;
    for (const QString& s : host->statementLog())
      n += s.contains(part, Qt::CaseInsensitive);
    return n;
  }
  QStringList biblioteca() const {
    QStringList nomes;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QLatin1String("Application"))
        for (QObject* o : w->children())
          nomes << o->objectName();
    return nomes;
  }

  std::unique_ptr<zdb::Connection> host;
  Perguntas perguntas;
  void* lib = nullptr;
  DBSyncFn dbSync = nullptr;
  LibExitFn libExit = nullptr;
  FormFn comissoes = nullptr;
};

TEST_F(NorvexModule, LoadsWithItsObjectsAndSyncsOnTheHostsConnection) {
  EXPECT_EQ(biblioteca(), (QStringList{"F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5",
                                       "F_PesquisaGlobal5Report", "F_Erro", "DataModule_Library"}));
  sessao(QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("2"), 2);
  sessao(QStringLiteral("*BDE*USER NAME"), QStringLiteral("ZELTA"), 1);
  dbSync(nullptr, host->handle(), nullptr);
  EXPECT_TRUE(perguntas.feitas.empty());
  EXPECT_EQ(host->scalar(QStringLiteral("select count(*) from zelta.zelta_session")).toInt(), 0);
  EXPECT_EQ(contem(QStringLiteral("from zelta.zelta_session where name like '*BDE*%' order by "
                                  "n_value")),
            1);
  EXPECT_EQ(contem(QStringLiteral("SET ROLE")), 0);

  dbSync(nullptr, host->handle(), nullptr);
  EXPECT_TRUE(perguntas.feitas.empty()) << "a second DBSync with no rows is fine";
}

TEST_F(NorvexModule, ModalAndModelessThroughTheClockCheck) {
  dbSync(nullptr, host->handle(), nullptr);
  for (qint64 offset : {qint64(10800), qint64(-10800)}) {
    SCOPED_TRACE(offset);
    host->setClockOffset(offset);
    WhenVisible form(QStringLiteral("F_RComissoesFaturamentoLiquidacao"),
                     [](QWidget* w) { clica(w, "B_Sair"); });
    comissoes(nullptr, 1);
    EXPECT_TRUE(*form);
    EXPECT_TRUE(perguntas.feitas.empty());
    EXPECT_EQ(visibleWindow(QStringLiteral("F_RComissoesFaturamentoLiquidacao")), nullptr);
  }
  for (qint64 offset : {qint64(10801), qint64(-10801)}) {
    SCOPED_TRACE(offset);
    host->setClockOffset(offset);
    perguntas.feitas.clear();
    WhenVisible form(QStringLiteral("F_RComissoesFaturamentoLiquidacao"),
                     [](QWidget* w) { clica(w, "B_Sair"); });
    comissoes(nullptr, 1);
    EXPECT_FALSE(*form);
    ASSERT_EQ(perguntas.feitas.size(), 1u);
    EXPECT_EQ(perguntas.feitas[0].text,
              QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
    EXPECT_EQ(perguntas.feitas[0].type, 0) << "warning";
  }
  // Modeless: no check, whatever the clocks say; the clock is still read.
  host->setClockOffset(3 * 86400);
  perguntas.feitas.clear();
  host->clearStatementLog();
  comissoes(nullptr, 0);
  EXPECT_NE(visibleWindow(QStringLiteral("F_RComissoesFaturamentoLiquidacao")), nullptr);
  EXPECT_TRUE(perguntas.feitas.empty());
  // LibExit (in TearDown) closes it while the library is still there.
}

TEST_F(NorvexModule, ErrorsBeforeDBSyncGoToTheDefaultBoxAfterwardsToFErro) {
  comissoes(nullptr, 1);
  ASSERT_EQ(perguntas.feitas.size(), 1u);
  EXPECT_EQ(perguntas.feitas[0].type, 1) << "error box";
  EXPECT_TRUE(perguntas.feitas[0].text.contains(QStringLiteral("ainda não foi recebida")));

  dbSync(nullptr, host->handle(), nullptr);
  // The session's key-list table gone: the report's action fails on the server.
  host->execute(
      QStringLiteral("insert into zelta.erro_traducao (ordem, padrao, mensagem) values "
                     "(1, '%ORA-00942%', 'Tabela não encontrada no servidor!')"));
  host->executeScript(QStringLiteral("DROP TABLE temp.CLAUSULA_IN;"));
  perguntas.feitas.clear();
  comissoes(nullptr, 0);
  QWidget* form = visibleWindow(QStringLiteral("F_RComissoesFaturamentoLiquidacao"));
  ASSERT_NE(form, nullptr);
  QString mostrado;
  WhenVisible erro(QStringLiteral("F_Erro"), [&](QWidget* w) {
    mostrado = w->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText();
    clica(w, "SpeedButton1");
  });
  clica(form, "B_Visualiza");
  EXPECT_TRUE(*erro);
  EXPECT_EQ(mostrado, QStringLiteral("Tabela não encontrada no servidor!"));
  EXPECT_EQ(contem(QStringLiteral("zelta.pkg_erro.mensagem_erro")), 1);
  EXPECT_TRUE(perguntas.feitas.empty()) << "not the default box";
  EXPECT_NE(visibleWindow(QStringLiteral("F_RComissoesFaturamentoLiquidacao")), nullptr)
      << "the form whose action failed stays open";
}

TEST_F(NorvexModule, AFailedDBSyncShowsTheRawErrorAndBlocksEntryPoints) {
  host->executeScript(QStringLiteral("DROP TABLE ZELTA_SESSION;"));
  QString mostrado;
  WhenVisible erro(QStringLiteral("F_Erro"), [&](QWidget* w) {
    mostrado = w->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText();
    clica(w, "SpeedButton1");
  });
  dbSync(nullptr, host->handle(), nullptr);
  EXPECT_TRUE(*erro);
  EXPECT_TRUE(mostrado.contains(QStringLiteral("ORA-00942"))) << mostrado.toStdString();
  EXPECT_EQ(contem(QStringLiteral("pkg_erro")), 0) << "no server call on a failed hand-over";

  WhenVisible outro(QStringLiteral("F_Erro"), [&](QWidget* w) {
    mostrado = w->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText();
    clica(w, "SpeedButton1");
  });
  comissoes(nullptr, 1);
  EXPECT_TRUE(*outro);
  EXPECT_TRUE(mostrado.contains(QStringLiteral("Não foi possível receber a conexão")));
  EXPECT_EQ(visibleWindow(QStringLiteral("F_RComissoesFaturamentoLiquidacao")), nullptr);
}

TEST_F(NorvexModule, LibExitTwiceAndUnload) {
  dbSync(nullptr, host->handle(), nullptr);
  comissoes(nullptr, 0);
  libExit();
  EXPECT_TRUE(biblioteca().isEmpty());
  EXPECT_EQ(visibleWindow(QStringLiteral("F_RComissoesFaturamentoLiquidacao")), nullptr);
  libExit();
  comissoes(nullptr, 1);
  ASSERT_EQ(perguntas.feitas.size(), 1u) << "refused after LibExit, by the default box";
  EXPECT_TRUE(perguntas.feitas[0].text.contains(QStringLiteral("já foi finalizada")));
}

}  // namespace
