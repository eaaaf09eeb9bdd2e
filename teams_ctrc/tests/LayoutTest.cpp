// Every window of the sales-team register as the user reaches it from ex_equipe, at its design
// size and on each page, checked as a person sees it (testsupport/CheckWindow.h).
#include <functional>

#include "SecondLibraryFixture.h"
#include "teams_ctrc/U_Equipe.h"
#include "teams_ctrc/U_Equipe_Detalhe.h"
#include "testsupport/CheckWindow.h"
#include "testsupport/WhenVisible.h"
#include "vcl/Guard.h"

namespace {

class Layout;

using Window = testsupport::LayoutCase<Layout>;

void click(TSpeedButton* b) {
  vcl::guarded(b, [b] { b->Click(); });
}

class Layout : public SecondLibraryFixture, public ::testing::WithParamInterface<Window> {
 public:
  using SecondLibraryFixture::direito;
  using SecondLibraryFixture::host;

 protected:
  void SetUp() override {
    SecondLibraryFixture::SetUp();
    AbreEquipe(false);
  }
};

// Every column of the grids shows its title and its cells' texts whole.
const Window kWindows[] = {
    {"F_Equipe", [](Layout&) {}, {.overlaps = {}, .columns = {}, .wholeCells = {"DBGrid1"}}},
    {"F_Equipe_Detalhe",
     [](Layout&) { click(F_Equipe->B_Altera); },
     {.overlaps = {}, .columns = {}, .wholeCells = {"DBTVMembros", "DBTVUsuarios"}},
     {"Equipe", "Descrição", "Membros", "Usuários", "Adiciona", "Exclui", "Grava", "Sair"}},
    // Without the right to change, the detail's buttons show disabled.
    {"F_Equipe_Detalhe",
     [](Layout& t) {
       t.direito("NO_UPDATE", 1);
       click(F_Equipe->B_Altera);
     }},
    // The agents a team may take, from the detail: the longest type is shown whole.
    {"F_PesquisaGlobal5",
     [](Layout& t) {
       t.host->execute(QStringLiteral(
           "insert into zelta_fin.representante values (190, 1190, 'PAULO TELEVENDAS', "
           "'PAULO', 'O', NULL, NULL, NULL, NULL)"));
       testsupport::WhenVisible detalhe(QStringLiteral("F_Equipe_Detalhe"), [](QWidget* w) {
         click(static_cast<TF_Equipe_Detalhe*>(w)->b_adicionaMembro);
         w->close();
       });
       click(F_Equipe->B_Altera);
     },
     {.overlaps = {}, .columns = {{"DBGrid1", "Tipo", 0}}, .wholeCells = {}},
     {"Operador de Telemarketing"}},
    {"F_FiltroGlobal",
     [](Layout&) { click(F_Equipe->B_Filtro); },
     {},
     {"Campos disponíveis", "Operadores", "Critério", "Iniciado por", "Contendo", "Finalizado por",
      "Período", "Limpar", "Restaurar", "Cancela"}},
    // The listing's rows, read on the screen as the preview opens.
    {"PreviewWindow",
     [](Layout&) { click(F_Equipe->B_Print); },
     {},
     {"EQUIPE SUL", "EQUIPE NORTE", "EQUIPE CENTRO-OESTE", "EQUIPE ATACADO"}},
};

TEST_P(Layout, WholeAndReadable) {
  const QStringList faults = testsupport::checkWindow(GetParam(), *this);
  EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(SecondPlugin, Layout, ::testing::ValuesIn(kWindows),
                         testsupport::LayoutCaseName());

}  // namespace
