// The team listing as the list form's "Imprime" lays it out for the preview, over the list's own
// grid shown on screen: the report reading the rows with the grid's controls detached (as it
// does) against the same report reading them with the grid following every row (a pipeline
// that does not detach them), paired round by round.
#include "OffscreenMain.h"
#include "Paired.h"
#include "core/U_Library.h"
#include "report/DbPipeline.h"
#include "teams_ctrc/U_Equipe.h"
#include "teams_ctrc/U_Listagem.h"
#include "vcl/Forms.h"
#include "zdb/Connection.h"
#include "zdb/Erp.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// What the listing did before: the grid scrolls to and repaints every row the report reads.
class AttachedPipeline final : public report::DbPipeline {
 public:
  using DbPipeline::DbPipeline;
  void beginReading() override {}
  void endReading() override {}
};

// Long descriptions, as the clerks write them; one region group in three.
QString teams(int count) {
  return QStringLiteral(R"sql(
INSERT INTO GRUPO_REGIAO_VENDA (ID_GRUPO_REGIAO_VENDA, DESCRICAO) VALUES (1, 'SUL');
WITH n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)
INSERT INTO EQUIPE_VENDA (ID_EQUIPE_VENDA, CODIGO_EQUIPE_VENDA, DESCRICAO,
  ID_GRUPO_REGIAO_VENDA)
SELECT 100000 + i, 100000 + i, 'EQUIPE DE VENDAS REGIONAL ' || i || ' - ATACADO E VAREJO',
  CASE WHEN i % 3 = 0 THEN 1 END FROM n;
)sql")
      .arg(count);
}

// The rows an A4 page of the listing holds (the "pages" counter shows what came out).
constexpr int kRowsPerPage = 67;

struct Listing {
  std::unique_ptr<zdb::Connection> host;
  TF_Equipe* list = nullptr;
  std::unique_ptr<TF_Listagem> listing;
  AttachedPipeline attached;

  explicit Listing(int pages) {
    InicializaBiblioteca();
    host = zdb::erp::openMemory();
    SincronizaBanco(host->handle());
    host->setCompany(1);
    host->executeScript(teams(pages * kRowsPerPage));
    Application->CreateForm(list);
    list->Show();
    listing = std::make_unique<TF_Listagem>(nullptr);
    listing->CriaRelatorio(list->DBGrid1);
    attached.setDataSource(list->DBGrid1->DataSource());
    QApplication::processEvents();
  }
  ~Listing() {
    listing.reset();
    delete list;
    FinalizaBiblioteca(false);
  }

  int layOut(report::Pipeline* through) {
    report::Report& r = listing->QuickRep();
    report::Pipeline* own = r.pipeline();
    if (through) r.setPipeline(through);
    r.reset();
    const int pages = r.layout().count();
    r.setPipeline(own);
    return pages;
  }
};

void BM_TeamListingPreview(benchmark::State& state) {
  Listing l(int(state.range(0)));
  nvbench::Paired p;
  int pages = 0;
  for (auto _ : state)
    p.Round([&] { pages = l.layOut(nullptr); }, [&] { l.layOut(&l.attached); });
  p.Report(state, "detached_over_following", "detached", "following");
  state.counters["pages"] = pages;
}

}  // namespace

BENCHMARK(BM_TeamListingPreview)->Arg(1000)->Arg(10000)->Unit(benchmark::kSecond)->Iterations(2);

int main(int argc, char** argv) {
  return nvbench::OffscreenMain(argc, argv);
}
