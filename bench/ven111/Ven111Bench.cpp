// VEN111 on demo data: from the "Visualiza" click to every page generated in the preview, split
// into the time of the two queries (as the form opens them) and the rest (layout and preview).
// The reference is the raw engine running the same two statements in the same run.
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <memory>

#include "core/U_Library.h"
#include "core/U_Preview.h"
#include "reports/U_RComissoesFaturamentoLiquidacao.h"
#include "reports/U_RComissoesFaturamentoLiquidacaoSql.h"
#include "vcl/DialogRecorder.h"
#include "vcl/Guard.h"
#include "zdb/Connection.h"
#include "zdb/Erp.h"
#include "zdb/Statement.h"

namespace {

double cpuSeconds() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + ts.tv_nsec / 1e9;
}

// Demo databases are kept in the temporary folder for later runs (the engine's benchmark names
// them the same way).
std::map<int, std::unique_ptr<zdb::Connection>>& bancos() {
  static std::map<int, std::unique_ptr<zdb::Connection>> dbs;
  return dbs;
}

zdb::Connection& demo(int scale) {
  auto& c = bancos()[scale];
  if (c) return *c;
  const QString dir = QDir::temp().filePath(
      QStringLiteral("zdb-bench-%1-%2").arg(scale).arg(QDate::currentDate().toString("yyyyMMdd")));
  c = zdb::Connection::open(dir, true);
  if (c->scalar("select count(*) from zelta_ven.pedido").toInt() != 1000 * scale) {
    std::fprintf(stderr, "building demo database, scale %d, in %s\n", scale, qPrintable(dir));
    zdb::erp::fillDemo(*c, scale);
  }
  c->setUser("ZELTA");
  return *c;
}

// The raw engine on the report's two statements: prepare, bind, step every row, read every
// column.
double engineRun(zdb::Connection& c, QDate inicio, QDate fim) {
  const double t0 = cpuSeconds();
  double soma = 0;
  for (const TStringList& sql : {SqlRelatorio(), SqlResumo()}) {
    zdb::Statement st = c.prepare(sql.Text());
    st.bind("codigo_empresa", 1.0);
    st.bind("codigo_representante", 0.0);
    st.bind("data_inicial", inicio);
    st.bind("data_final", fim);
    st.bind("filtrar_equipe", 0);
    const int cols = st.columnCount();
    while (st.step())
      for (int i = 0; i < cols; ++i)
        benchmark::DoNotOptimize(st.value(i));
    soma += cols;
  }
  benchmark::DoNotOptimize(soma);
  return cpuSeconds() - t0;
}

struct Medida {
  double consulta = 0;  // the two opens
  double total = 0;     // click to all pages generated
  int paginas = 0;
};

Medida formRun(TF_RComissoesFaturamentoLiquidacao& form) {
  Medida m;
  double inicioAbertura = 0;
  auto antes = [&](TDataSet&) { inicioAbertura = cpuSeconds(); };
  auto depois = [&](TDataSet&) { m.consulta += cpuSeconds() - inicioAbertura; };
  form.Q_Relatorio->BeforeOpen = antes;
  form.Q_Relatorio->AfterOpen = depois;
  form.QResumo->BeforeOpen = antes;
  form.QResumo->AfterOpen = depois;
  double t0 = 0;
  // Inside the preview's modal loop: the page box's first focus generates every page.
  QTimer::singleShot(0, [&] {
    TF_Preview* p = F_Preview;
    if (!p) return;
    p->NumEdit1Enter(p->NumEdit1);
    m.total = cpuSeconds() - t0;
    m.paginas = form.ppRelatorio->pageCount();
    p->Close();
  });
  t0 = cpuSeconds();
  vcl::guarded(form.B_Visualiza, [&] { form.B_Visualiza->Click(); });
  return m;
}

void BM_Ven111(benchmark::State& state) {
  const int scale = int(state.range(0));
  zdb::Connection& c = demo(scale);
  InicializaBiblioteca();
  SincronizaBanco(c.handle());
  vcl::ScopedDialogRecorder dialogs;
  TF_RComissoesFaturamentoLiquidacao* form = nullptr;
  Application->CreateForm(form);
  form->Show();
  const QDate inicio(2000, 1, 1);
  const QDate fim = QDate::fromString(
      c.scalar("select max(data_faturamento) from zelta_ven.pedido").toString().left(10),
      "yyyy-MM-dd");
  form->edtDataFatIni->SetText(inicio.toString("dd/MM/yyyy"));
  form->edtDataFatFim->SetText(fim.toString("dd/MM/yyyy"));

  // Alternating passes; the best of each side counts.
  double melhorMotor = 1e9, melhorConsulta = 1e9, melhorTotal = 1e9;
  int paginas = 0;
  for (auto _ : state) {
    melhorMotor = std::min(melhorMotor, engineRun(c, inicio, fim));
    const Medida m = formRun(*form);
    melhorConsulta = std::min(melhorConsulta, m.consulta);
    melhorTotal = std::min(melhorTotal, m.total);
    paginas = m.paginas;
  }
  state.counters["pages"] = paginas;
  state.counters["engine_ms"] = melhorMotor * 1000;
  state.counters["query_ms"] = melhorConsulta * 1000;
  state.counters["layout_ms"] = (melhorTotal - melhorConsulta) * 1000;
  state.counters["total_ms"] = melhorTotal * 1000;
  state.counters["query/engine"] = melhorConsulta / melhorMotor;
  std::fprintf(stderr,
               "scale %d: %d pages, engine %.1f ms, query %.1f ms (%.3f x engine), layout %.1f ms, "
               "total %.1f ms\n",
               scale, paginas, melhorMotor * 1000, melhorConsulta * 1000,
               melhorConsulta / melhorMotor, (melhorTotal - melhorConsulta) * 1000,
               melhorTotal * 1000);
  vcl::Free(form);
  FinalizaBiblioteca();
}

BENCHMARK(BM_Ven111)
    ->Arg(10)
    ->Arg(100)
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // What the application object still owns goes while Qt is there, as at unload.
  DescarregaBiblioteca();
  // Closed before the engine's own statics go.
  bancos().clear();
  return 0;
}
