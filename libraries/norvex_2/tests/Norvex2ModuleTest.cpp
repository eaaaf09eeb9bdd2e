#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWidget>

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

// The host's side of the dialogs: records the texts, answers OK.
struct Perguntas {
  QStringList textos;
  NvHostDialogs table{NV_HOST_DIALOGS_VERSION, this, &Perguntas::ask};
  static void ask(void* context, const NvDialogRequest* r, NvDialogAnswer* a) {
    static_cast<Perguntas*>(context)->textos << QString::fromUtf8(r->text ? r->text : "");
    a->result = 1;
  }
};

struct Plugin {
  void* lib = nullptr;
  DBSyncFn dbSync = nullptr;
  LibExitFn libExit = nullptr;
  explicit Plugin(const char* file) {
    lib = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!lib) return;
    dbSync = reinterpret_cast<DBSyncFn>(dlsym(lib, "DBSync"));
    libExit = reinterpret_cast<LibExitFn>(dlsym(lib, "LibExit"));
  }
  template <class F>
  F entry(const char* name) const {
    return reinterpret_cast<F>(dlsym(lib, name));
  }
};

// The objects each loaded library's application owns, one list per library.
std::vector<QStringList> bibliotecas() {
  std::vector<QStringList> todas;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->objectName() != QLatin1String("Application")) continue;
    QStringList nomes;
    for (QObject* o : w->children())
      if (!o->objectName().isEmpty()) nomes << o->objectName();
    todas.push_back(nomes);
  }
  return todas;
}

using testsupport::visibleWindow;

class Norvex2Module : public ::testing::Test {
 protected:
  void SetUp() override {
    host = zdb::erp::openMemory();
    qApp->setProperty(NV_HOST_DIALOGS_PROPERTY, QVariant::fromValue(quintptr(&perguntas.table)));
  }
  void TearDown() override { qApp->setProperty(NV_HOST_DIALOGS_PROPERTY, QVariant()); }

  std::unique_ptr<zdb::Connection> host;
  Perguntas perguntas;
};

const QStringList kObjetos{
    "F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5", "F_PesquisaGlobal5Report",
    "F_Erro",           "DataModule_Library"};

TEST_F(Norvex2Module, LoadsBesideTheFirstPluginEachWithItsOwnObjects) {
  Plugin primeiro(NORVEX_LIBRARY);
  Plugin segundo(NORVEX_2_LIBRARY);
  ASSERT_TRUE(primeiro.lib && segundo.lib) << dlerror();
  ASSERT_TRUE(segundo.dbSync && segundo.libExit);
  for (const char* nome :
       {"ex_equipe", "ex_Impressao_Frete_CTRC_Miravelo", "ex_impressao_frete_ctrc_veldano"})
    EXPECT_NE(dlsym(segundo.lib, nome), nullptr) << nome;
  EXPECT_EQ(dlsym(segundo.lib, "ex_impressao_frete_ctrc_miravelo"), nullptr) << "exact case";
  EXPECT_EQ(dlsym(segundo.lib, "Ex_F_RComissoesFaturamentoLiquidacao"), nullptr);
  EXPECT_EQ(bibliotecas(), (std::vector<QStringList>{kObjetos, kObjetos}));

  primeiro.dbSync(nullptr, host->handle(), nullptr);
  segundo.dbSync(nullptr, host->handle(), nullptr);
  EXPECT_TRUE(perguntas.textos.isEmpty()) << perguntas.textos.join(u'|').toStdString();

  // The second library's LibExit keeps its multi-select look-up until the unload.
  segundo.libExit();
  segundo.libExit();
  primeiro.libExit();
  std::vector<QStringList> restantes = bibliotecas();
  std::sort(restantes.begin(), restantes.end());
  EXPECT_EQ(restantes, (std::vector<QStringList>{{}, {"F_PesquisaGlobal5Report"}}));
  EXPECT_EQ(dlclose(segundo.lib), 0);
  EXPECT_EQ(dlclose(primeiro.lib), 0);
  EXPECT_EQ(zdb::Connection::fromHandle(host->handle()), host.get());
}

TEST_F(Norvex2Module, TheRegisterModelessThenLibExitWithItOpen) {
  Plugin segundo(NORVEX_2_LIBRARY);
  ASSERT_TRUE(segundo.lib) << dlerror();
  auto equipe = segundo.entry<FormFn>("ex_equipe");
  equipe(nullptr, 0);
  EXPECT_EQ(perguntas.textos.size(), 1) << "before DBSync the entry point refuses";
  segundo.dbSync(nullptr, host->handle(), nullptr);
  equipe(nullptr, 0);
  ASSERT_NE(visibleWindow(QStringLiteral("F_Equipe")), nullptr);
  equipe(nullptr, 0);
  segundo.libExit();
  EXPECT_EQ(visibleWindow(QStringLiteral("F_Equipe")), nullptr);
  EXPECT_EQ(dlclose(segundo.lib), 0);
}

TEST_F(Norvex2Module, FreightBillExportsWithoutAListGiveAClearError) {
  Plugin segundo(NORVEX_2_LIBRARY);
  ASSERT_TRUE(segundo.lib) << dlerror();
  segundo.dbSync(nullptr, host->handle(), nullptr);
  using FreteFn = hostapi::FreightEntryFn*;
  for (const char* nome : {"ex_Impressao_Frete_CTRC_Miravelo", "ex_impressao_frete_ctrc_veldano"}) {
    // From DBSync on, the library's own error dialog shows the failure.
    QString mostrado;
    QTimer fecha;
    QObject::connect(&fecha, &QTimer::timeout, [&] {
      if (QWidget* erro = visibleWindow(QStringLiteral("F_Erro"))) {
        if (auto* memo = erro->findChild<QPlainTextEdit*>(QStringLiteral("Memo1")))
          mostrado = memo->toPlainText();
        erro->close();
      }
    });
    fecha.start(10);
    segundo.entry<FreteFn>(nome)(nullptr);
    // A null variable: a clear error, not a crash.
    EXPECT_TRUE(mostrado.contains(QStringLiteral("não está aberta"))) << nome;
  }
  segundo.libExit();
  EXPECT_EQ(dlclose(segundo.lib), 0);
}

}  // namespace
