// Every window of the first plug-in a user reaches, at its design size, checked as a person sees
// it (testsupport/CheckWindow.h); the host's windows and the second plug-in's have tables of
// their own beside their code.
#include <gtest/gtest.h>

#include <QApplication>

#include <functional>

#include "CommissionsFixture.h"
#include "core/C_Consult_Form5.h"
#include "core/C_PesquisaGlobal.h"
#include "core/C_PesquisaGlobal2.h"
#include "core/C_PesquisaGlobal5.h"
#include "core/C_PesquisaGlobal5Report.h"
#include "core/C_Print_Form5.h"
#include "core/U_Erro.h"
#include "core/U_Preview.h"
#include "core/U_ProcessarContabilizacaoInconsistencia.h"
#include "core/U_RelatorioExportar.h"
#include "testsupport/CheckWindow.h"
#include "testsupport/WhenVisible.h"
#include "vcl/Dialogs.h"

namespace {

using testsupport::LayoutRules;

constexpr const char* kAgentes =
    "select codigo_representante, razao_social, fone from zelta_fin.representante";

// What a window is opened from: the VEN111 form shown and the host's connection.
struct Context {
  TF_RComissoesFaturamentoLiquidacao* form;
  zdb::Connection& host;
};

// One window: the object name it shows under, how a user gets there, and its table.
using Window = testsupport::LayoutCase<Context>;

template <class T>
void show(Context&) {
  T* f = nullptr;
  Application->CreateForm(f);
  f->Show();
}

void click(TSpeedButton* b) {
  vcl::guarded(b, [b] { b->Click(); });
}

// The dialogs service's own windows, as the host shows them.
void ask(vcl::DialogRequest r) {
  vcl::builtInDialogs().ask(r);
}

const Window kWindows[] = {
    {"F_RComissoesFaturamentoLiquidacao", [](Context&) {}},
    {"F_PesquisaGlobal5", [](Context& c) { click(c.form->SpeedButton1); }},
    // The agents' names side by side, both in view.
    {"F_PesquisaGlobal5",
     [](Context& c) { click(c.form->B_Agente); },
     {.overlaps = {},
      .columns = {{"DBGrid1", "Nome Fantasia", 0}, {"DBGrid1", "Razão Social", 0}},
      .wholeCells = {}}},
    // The report's rows, read on the screen as the preview opens.
    {"F_Preview",
     [](Context& c) { click(c.form->B_Visualiza); },
     {},
     {"ANA PAULA FERREIRA", "CARLOS EDUARDO SOUZA", "Total Geral"}},
    {"F_PesquisaGlobal",
     [](Context&) {
       F_PesquisaGlobal->Query->SQL().Clear();
       F_PesquisaGlobal->Query->SQL().Add(QString::fromLatin1(kAgentes) +
                                          QStringLiteral(" where razao_social like "
                                                         ":WordSearch"));
       F_PesquisaGlobal->WordSearch = true;
       F_PesquisaGlobal->ResultField = 1;
       F_PesquisaGlobal->Open();
     }},
    {"F_PesquisaGlobal2",
     [](Context&) {
       F_PesquisaGlobal2->Open(QString::fromLatin1(kAgentes), 1, 2, 1, pgWordSearch);
     }},
    {"F_PesquisaGlobal5",
     [](Context&) {
       F_PesquisaGlobal5->Open(QString::fromLatin1(kAgentes), 1, 2, 3, pgWordSearch, {});
     }},
    {"F_PesquisaGlobal5Report",
     [](Context&) {
       TParametrosPesquisa& p = F_PesquisaGlobal5Report->parametrosPesquisa;
       p.Sql = QStringLiteral(
           "select 0 sel, codigo_representante, razao_social, 1 ativo from "
           "zelta_fin.representante");
       p.utilizaMultiplasSelecao = true;
       F_PesquisaGlobal5Report->Open();
     }},
    {"F_Erro",
     [](Context&) {
       F_Erro->Translate(nullptr, Exception(QStringLiteral("ORA-01476: divisor is equal to zero")));
     },
     // The dialog's picture fills it: the text, icon and button stand on it.
     {.overlaps = {{"Image1", "Image2", "background"},
                   {"Image1", "Memo1", "background"},
                   {"Image1", "SpeedButton1", "background"}},
      .columns = {},
      .wholeCells = {}},
     {"Mensagem", "OK"}},
    // The kind of document and the description whole: the window has room for them.
    {"F_ProcessarContabilizacaoInconsistencia",
     [](Context& c) {
       c.host.execute(QStringLiteral(
           "insert into zelta_fis.inconsistencia_contabilizacao values (1, '2026-03-02 00:00:00', "
           "123456, 'NOTA FISCAL DE SAÍDA', '000123', 'Conta contábil não informada; verifique "
           "o plano de contas')"));
       show<TF_ProcessarContabilizacaoInconsistencia>(c);
     },
     {.overlaps = {}, .columns = {}, .wholeCells = {"cxGrid1DBTableView1"}},
     {"NOTA FISCAL DE", "verifique o plano de contas"}},
    {"F_Consult_Form5", show<TF_Consult_Form5>},
    {"F_Print_Form5", show<TF_Print_Form5>},
    {"F_RelatorioExportar", show<TF_RelatorioExportar>},
    {"MessageDlg",
     [](Context&) {
       vcl::DialogRequest r;
       r.type = mtConfirmation;
       r.buttons = {mbYes, mbNo, mbCancel};
       r.text = QStringLiteral("Confirma a gravação do registro?");
       ask(r);
     }},
    {"InputBox",
     [](Context&) {
       vcl::DialogRequest r;
       r.kind = vcl::DialogRequest::Input;
       r.caption = QStringLiteral("Menor ou igual a");
       ask(r);
     }},
    {"PrintDialog",
     [](Context&) {
       vcl::DialogRequest r;
       r.kind = vcl::DialogRequest::Print;
       r.minPage = 1;
       r.maxPage = 3;
       ask(r);
     }},
};

class Layout : public CommissionsFixture, public ::testing::WithParamInterface<Window> {};

TEST_P(Layout, WholeAndReadable) {
  Context c{form, *host};
  const QStringList faults = testsupport::checkWindow(GetParam(), c);
  EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(FirstPlugin, Layout, ::testing::ValuesIn(kWindows),
                         testsupport::LayoutCaseName());

// Dragged as small as it goes, the look-up keeps its filter row whole (the field, the operator,
// the value box, the letter-case choice) and a few rows of its grid, and a person reads them.
TEST_F(CommissionsFixture, TheLookUpShrunkKeepsItsFilterRow) {
  QStringList faults;
  QString read;
  QSize smallest;
  testsupport::WhenVisible shown(QStringLiteral("F_PesquisaGlobal5"), [&](QWidget* w) {
    w->resize(247, 183);
    QApplication::processEvents();
    smallest = w->size();
    faults = testsupport::layoutFaults(w);
    read = testsupport::ocrText(w);
    w->close();
  });
  click(form->SpeedButton1);
  ASSERT_TRUE(*shown);
  EXPECT_GT(smallest.width(), 247);
  EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
  if (read.isEmpty()) return;  // no tesseract
  for (const char* caption : {"Maiúsculas", "Idêntico"})
    EXPECT_TRUE(read.contains(QString::fromUtf8(caption))) << caption << ": " << read.toStdString();
}

}  // namespace
