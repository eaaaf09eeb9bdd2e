#include <QTemporaryDir>

#include <map>
#include <set>

#include "CommissionsFixture.h"
#include "report/Elements.h"
#include "testsupport/Golden.h"
#include "testsupport/ToolOutput.h"

namespace {

// "page:band" of every band placed, page headers and footers left out.
QStringList bandas(const report::PageStore& store) {
  QStringList out;
  for (int p = 0; p < store.count(); ++p)
    for (const report::BandPlacement& b : store.page(p).bands)
      if (b.name != "ppHeaderBand1" && b.name != "ppFooterBand1")
        out << QStringLiteral("%1:%2").arg(p + 1).arg(b.name);
  return out;
}

}  // namespace

// DIEGO's single row has no agent subtotal; ANA's and CARLOS's two rows have one; the team's
// subtotal follows; then the summary's sub-report.
TEST_F(CommissionsFixture, GroupsAndFooters) {
  QTemporaryDir dir;
  form->ppRelatorio->setPrintDateTime(TDateTime(46113.5));
  imprime(dir.filePath("r.pdf"));
  const report::PageStore& pages = form->ppRelatorio->pages();
  EXPECT_EQ(
      bandas(pages),
      QStringList({"1:ppDetailBand1", "1:ppDetailBand1", "1:ppGroupFooterAgente", "1:ppDetailBand1",
                   "1:ppDetailBand1", "1:ppGroupFooterAgente", "1:ppDetailBand1",
                   "1:ppGroupFooterEquipe", "1:ppSummaryBand1", "1:ppTitleBand2", "1:ppDetailBand2",
                   "1:ppDetailBand2", "1:ppSummaryBand2"}));
  EXPECT_GOLDEN("core/reports/tests/golden/ven111_fixture.txt", form->ppRelatorio->dump().toUtf8());
}

// A team's name longer than the "Equipe" column is cut after the last whole character that
// fits: the paper shows the start of the name and no glyph cut through at the column's edge.
TEST_F(CommissionsFixture, ALongTeamNameIsCutAtAWholeCharacter) {
  const QString nome =
      QStringLiteral("EQUIPE DE VENDAS DO LITORAL NORTE DE SANTA CATARINA E PARANA");
  host->execute(QStringLiteral("update zelta_ven.equipe_venda set descricao = :d "
                               "where id_equipe_venda = 1"),
                {{"d", nome}});
  QTemporaryDir dir;
  const QString pdf = dir.filePath("r.pdf");
  imprime(pdf);
  QString impresso;
  for (int p = 0; p < form->ppRelatorio->pages().count(); ++p)
    for (const report::Primitive& item : form->ppRelatorio->pages().page(p).items)
      if (item.kind == report::Primitive::Kind::Text && item.text.contains("EQUIPE DE VENDAS"))
        impresso = item.text;
  ASSERT_FALSE(impresso.isEmpty());
  EXPECT_FALSE(impresso.contains(nome)) << "the whole name does not fit the column";
  const QString lido = testsupport::toolOutput("pdftotext", {"-layout", pdf, "-"});
  EXPECT_TRUE(lido.contains(impresso.trimmed())) << impresso.toStdString() << "\n"
                                                 << lido.toStdString();
  EXPECT_FALSE(lido.contains(nome)) << "a glyph cut by the column's edge is still on the paper";
}

// On demo data an agent's rows never straddle a page: the group moves to the next page.
TEST(CommissionsDemo, AnAgentIsNotSplitAcrossPages) {
  InicializaBiblioteca();
  auto host = zdb::erp::openMemory("ZELTA");
  zdb::erp::fillDemo(*host, 1);
  host->execute(QStringLiteral("BEGIN ZELTA.PKG_ZELTA.SET_EMPRESA(1); END;"));
  SincronizaBanco(host->handle());
  vcl::ScopedDialogRecorder dialogs;
  TF_RComissoesFaturamentoLiquidacao* form = nullptr;
  Application->CreateForm(form);
  form->Show();
  form->edtDataFatIni->SetText(QStringLiteral("01/01/2000"));
  QTemporaryDir dir;
  dialogs.answerPrintToFile(dir.filePath("demo.pdf"));
  vcl::guarded(form->B_Imprime, [&] { form->B_Imprime->Click(); });
  const report::PageStore& pages = form->ppRelatorio->pages();
  ASSERT_GT(pages.count(), 2);
  const double corpo = form->ppRelatorio->pageSetup().printableHeight() - report::mm(47.4 + 4.2);
  std::map<QString, std::set<int>> paginasDoAgente;
  std::map<QString, double> alturaDoAgente;
  for (int p = 0; p < pages.count(); ++p) {
    const report::Page& page = pages.page(p);
    for (const report::BandPlacement& b : page.bands) {
      if (b.name != "ppDetailBand1") continue;
      // Team and agent: the first two texts of the row.
      QString agente;
      int textos = 0;
      for (size_t i = b.firstItem; i < b.firstItem + b.itemCount && textos < 2; ++i)
        if (page.items[i].kind == report::Primitive::Kind::Text) {
          agente += page.items[i].text + QLatin1Char('|');
          ++textos;
        }
      paginasDoAgente[agente].insert(p);
      alturaDoAgente[agente] += b.height;
    }
  }
  ASSERT_GT(paginasDoAgente.size(), 3u);
  for (const auto& [agente, paginas] : paginasDoAgente) {
    if (alturaDoAgente[agente] < corpo) {
      EXPECT_EQ(paginas.size(), 1u) << agente.toStdString();
    }
  }
  vcl::Free(form);
  FinalizaBiblioteca();
}
