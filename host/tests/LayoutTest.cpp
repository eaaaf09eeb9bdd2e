// The host's windows and the freight-bill preview of the second plug-in, as the launcher opens
// them on a demo database, checked as a person sees them (testsupport/LayoutCheck.h).
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "Host.h"
#include "HostDialogService.h"
#include "Launcher.h"
#include "testsupport/LayoutCheck.h"
#include "vcl/Buttons.h"
#include "vcl/Guard.h"

namespace {

using testsupport::RegrasDeLayout;

class HostLayout;

struct Janela {
  const char* nome;
  std::function<void(HostLayout&)> abre;
  RegrasDeLayout regras = {};
};

class HostLayout : public ::testing::Test, public ::testing::WithParamInterface<Janela> {
 public:
  static void SetUpTestSuite() {
    dialogos = new HostDialogService;
    pasta = new QTemporaryDir;
    ErpSession::Options o;
    o.dir = pasta->filePath(QStringLiteral("db"));
    o.demo = true;
    host = new Host(o);
    QString erro;
    ASSERT_TRUE(host->load(QStringLiteral(NORVEX_2_LIBRARY), erro)) << erro.toStdString();
  }
  static void TearDownTestSuite() {
    delete host;
    delete pasta;
    delete dialogos;
  }

  // The freight list with its first bills selected, printed in a layout with the preview on.
  static void imprime(const char* botao) {
    QWidget* lista = host->openFretes();
    auto* grade = lista->findChild<QAbstractItemView*>(QStringLiteral("DBGrid1"));
    ASSERT_TRUE(grade && grade->model() && grade->model()->rowCount() > 0);
    grade->selectionModel()->setCurrentIndex(
        grade->model()->index(0, 0),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    auto* b = lista->findChild<TSpeedButton*>(QString::fromLatin1(botao));
    ASSERT_TRUE(b);
    vcl::guarded(b, [b] { b->Click(); });
  }

  static inline QTemporaryDir* pasta = nullptr;
  static inline Host* host = nullptr;
  static inline HostDialogService* dialogos = nullptr;
  std::unique_ptr<TF_Menu> menu;
};

const Janela kJanelas[] = {
    {"F_Menu",
     [](HostLayout& t) {
       t.menu = std::make_unique<TF_Menu>(nullptr, *HostLayout::host);
       t.menu->Show();
     }},
    {"F_Fretes_CTRC", [](HostLayout&) { HostLayout::host->openFretes(); }},
    {"RDprintPreview", [](HostLayout&) { HostLayout::imprime("B_Miravelo"); }},
    {"RDprintPreview", [](HostLayout&) { HostLayout::imprime("B_Veldano"); }},
};

TEST_P(HostLayout, JanelaInteiraELegivel) {
  const Janela& j = GetParam();
  const QStringList falhas = testsupport::ChecaJanela(
      QString::fromLatin1(j.nome), [&] { j.abre(*this); }, j.regras);
  EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Host, HostLayout, ::testing::ValuesIn(kJanelas), [](const auto& info) {
  return std::string(info.param.nome) + "_" + std::to_string(info.index);
});

}  // namespace
