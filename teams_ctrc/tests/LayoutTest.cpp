// Every window of the sales-team register as the user reaches it from ex_equipe, at its design
// size and on each page, checked as a person sees it (testsupport/LayoutCheck.h).
#include <functional>

#include "Biblioteca2.h"
#include "teams_ctrc/U_Equipe.h"
#include "teams_ctrc/U_Equipe_Detalhe.h"
#include "testsupport/LayoutCheck.h"
#include "vcl/Guard.h"

namespace {

using testsupport::RegrasDeLayout;

class Layout;

struct Janela {
  const char* nome;
  std::function<void(Layout&)> abre;
  RegrasDeLayout regras = {};
  // Captions the screen must show, read back by OCR where geometry alone can mislead.
  QStringList legiveis = {};
};

void clica(TSpeedButton* b) {
  vcl::guarded(b, [b] { b->Click(); });
}

class Layout : public Biblioteca2, public ::testing::WithParamInterface<Janela> {
 public:
  using Biblioteca2::direito;

 protected:
  void SetUp() override {
    Biblioteca2::SetUp();
    AbreEquipe(false);
  }
};

const Janela kJanelas[] = {
    {"F_Equipe",
     [](Layout&) {},
     {.sobreposicoes = {}, .colunas = {{"DBGrid1", "Equipe", 112}, {"DBGrid1", "Descrição", 495}}}},
    {"F_Equipe_Detalhe",
     [](Layout&) { clica(F_Equipe->B_Altera); },
     {.sobreposicoes = {},
      .colunas = {{"DBTVMembros", "Cód.", 50},
                  {"DBTVMembros", "Tipo", 181},
                  {"DBTVMembros", "Fone", 115},
                  {"DBTVMembros", "Fax", 109},
                  {"DBTVMembros", "Celular", 118},  // 100: the mobile numbers are wider here
                  {"DBTVMembros", "E-mail", 235},
                  {"DBTVUsuarios", "Usuário", 433},
                  {"DBTVUsuarios", "Visualizar Pedidos da Equipe", 241}}},
     {"Equipe", "Descrição", "Membros", "Usuários", "Adiciona", "Exclui", "Grava", "Sair"}},
    // Without the right to change, the detail's buttons show disabled.
    {"F_Equipe_Detalhe",
     [](Layout& t) {
       t.direito("NO_UPDATE", 1);
       clica(F_Equipe->B_Altera);
     }},
    {"F_FiltroGlobal",
     [](Layout&) { clica(F_Equipe->B_Filtro); },
     {},
     {"Campos disponíveis", "Operadores", "Critério", "Iniciado por", "Contendo", "Finalizado por",
      "Período", "Limpar", "Restaurar", "Cancela"}},
    {"PreviewWindow", [](Layout&) { clica(F_Equipe->B_Print); }},
};

TEST_P(Layout, JanelaInteiraELegivel) {
  const Janela& j = GetParam();
  const QStringList falhas = testsupport::ChecaJanela(
      QString::fromLatin1(j.nome), [&] { j.abre(*this); }, j.regras, j.legiveis);
  EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(SegundoPlugin, Layout, ::testing::ValuesIn(kJanelas),
                         [](const auto& info) {
                           return std::string(info.param.nome) + "_" + std::to_string(info.index);
                         });

}  // namespace
