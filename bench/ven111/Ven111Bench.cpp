// VEN111 on demo data: from the "Visualiza" click to every page generated in the preview, split
// into the time of the two queries (as the form opens them) and the rest (layout and preview).
// The reference is the raw engine running the same two statements in the same run. And the
// report with 10,000 typed teams against the same with four, in the same run.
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

#include "OffscreenMain.h"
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
std::map<int, std::unique_ptr<zdb::Connection>>& databases() {
  static std::map<int, std::unique_ptr<zdb::Connection>> dbs;
  return dbs;
}

zdb::Connection& demo(int scale) {
  auto& c = databases()[scale];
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
double engineRun(zdb::Connection& c, QDate from, QDate to) {
  const double t0 = cpuSeconds();
  double sum = 0;
  for (const TStringList& sql : {SqlRelatorio(), SqlResumo()}) {
    zdb::Statement st = c.prepare(sql.Text());
    st.bind("codigo_empresa", 1.0);
    st.bind("codigo_representante", 0.0);
    st.bind("data_inicial", from);
    st.bind("data_final", to);
    st.bind("filtrar_equipe", 0);
    const int cols = st.columnCount();
    while (st.step())
      for (int i = 0; i < cols; ++i)
        benchmark::DoNotOptimize(st.value(i));
    sum += cols;
  }
  benchmark::DoNotOptimize(sum);
  return cpuSeconds() - t0;
}

struct Measure {
  double query = 0;  // the two opens
  double total = 0;  // click to all pages generated
  int pages = 0;
  QString failure;  // what the form raised, or why no preview came
};

// Set once a run fails: the program then ends with an error.
bool gFailed = false;

Measure formRun(TF_RComissoesFaturamentoLiquidacao& form) {
  Measure m;
  // What the form raises is reported, not shown in the error dialog, which would wait for a
  // click that never comes.
  const TApplication::TExceptionEvent handler = Application->OnException;
  Application->OnException = [&m](TObject*, const Exception& e) { m.failure = e.Message; };
  double openStart = 0;
  auto before = [&](TDataSet&) { openStart = cpuSeconds(); };
  auto after = [&](TDataSet&) { m.query += cpuSeconds() - openStart; };
  form.Q_Relatorio->BeforeOpen = before;
  form.Q_Relatorio->AfterOpen = after;
  form.QResumo->BeforeOpen = before;
  form.QResumo->AfterOpen = after;
  double t0 = 0;
  // Inside the preview's modal loop: the page box's first focus generates every page. Any other
  // modal window is closed, so that the click comes back and the run fails.
  QTimer inLoop;
  inLoop.setSingleShot(true);
  QObject::connect(&inLoop, &QTimer::timeout, [&] {
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != F_Preview) {
      m.failure =
          QStringLiteral("a window \"%1\" opened instead of the preview").arg(modal->windowTitle());
      modal->close();
      return;
    }
    TF_Preview* p = F_Preview;
    if (!p) {
      inLoop.start(10);
      return;
    }
    p->NumEdit1Enter(p->NumEdit1);
    m.total = cpuSeconds() - t0;
    m.pages = form.ppRelatorio->pageCount();
    p->Close();
  });
  inLoop.start(0);
  t0 = cpuSeconds();
  vcl::guarded(form.B_Visualiza, [&] { form.B_Visualiza->Click(); });
  Application->OnException = handler;
  if (m.failure.isEmpty() && m.pages == 0) m.failure = QStringLiteral("no preview opened");
  return m;
}

// The library started on the demo database and the report's form shown, as the host does.
TF_RComissoesFaturamentoLiquidacao* shownForm(zdb::Connection& c) {
  InicializaBiblioteca();
  SincronizaBanco(c.handle());
  TF_RComissoesFaturamentoLiquidacao* form = nullptr;
  Application->CreateForm(form);
  form->Show();
  return form;
}

void BM_Ven111(benchmark::State& state) {
  const int scale = int(state.range(0));
  zdb::Connection& c = demo(scale);
  vcl::ScopedDialogRecorder dialogs;
  TF_RComissoesFaturamentoLiquidacao* form = shownForm(c);
  const QDate from(2000, 1, 1);
  const QDate to = QDate::fromString(
      c.scalar("select max(data_faturamento) from zelta_ven.pedido").toString().left(10),
      "yyyy-MM-dd");
  form->edtDataFatIni->SetText(from.toString("dd/MM/yyyy"));
  form->edtDataFatFim->SetText(to.toString("dd/MM/yyyy"));

  // Alternating passes; the best of each side counts.
  double bestEngine = 1e9, bestQuery = 1e9, bestTotal = 1e9;
  int pages = 0;
  for (auto _ : state) {
    bestEngine = std::min(bestEngine, engineRun(c, from, to));
    const Measure m = formRun(*form);
    if (!m.failure.isEmpty()) {
      gFailed = true;
      state.SkipWithError(qPrintable("VEN111 failed: " + m.failure));
      break;
    }
    bestQuery = std::min(bestQuery, m.query);
    bestTotal = std::min(bestTotal, m.total);
    pages = m.pages;
  }
  if (gFailed) {
    vcl::Free(form);
    FinalizaBiblioteca();
    return;
  }
  state.counters["pages"] = pages;
  state.counters["engine_ms"] = bestEngine * 1000;
  state.counters["query_ms"] = bestQuery * 1000;
  state.counters["layout_ms"] = (bestTotal - bestQuery) * 1000;
  state.counters["total_ms"] = bestTotal * 1000;
  state.counters["query/engine"] = bestQuery / bestEngine;
  std::fprintf(stderr,
               "scale %d: %d pages, engine %.1f ms, query %.1f ms (%.3f x engine), layout %.1f ms, "
               "total %.1f ms\n",
               scale, pages, bestEngine * 1000, bestQuery * 1000, bestQuery / bestEngine,
               (bestTotal - bestQuery) * 1000, bestTotal * 1000);
  vcl::Free(form);
  FinalizaBiblioteca();
}

BENCHMARK(BM_Ven111)
    ->Arg(10)
    ->Arg(100)
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The team filter typed with the demo's four teams, and with those among `typed` codes: each
// code is a row of the session's key list. Wall time, since what it would cost is the disk.
double typedTeamsRun(TF_RComissoesFaturamentoLiquidacao& form, int typed) {
  QStringList lines = {"10", "20", "30", "5"};
  for (int i = lines.size(); i < typed; ++i)
    lines << QString::number(100000 + i);
  form.mmEquipe->SetText(lines.join(u'\n'));
  QElapsedTimer t;
  t.start();
  const Measure m = formRun(form);
  if (!m.failure.isEmpty()) {
    gFailed = true;
    std::fprintf(stderr, "VEN111 failed: %s\n", qPrintable(m.failure));
  }
  return double(t.nsecsElapsed()) / 1e9;
}

void BM_Ven111TypedTeams(benchmark::State& state) {
  const int scale = int(state.range(0));
  const int typed = int(state.range(1));
  zdb::Connection& c = demo(scale);
  vcl::ScopedDialogRecorder dialogs;
  TF_RComissoesFaturamentoLiquidacao* form = shownForm(c);
  form->edtDataFatIni->SetText(QStringLiteral("01/01/2000"));
  form->edtDataFatFim->SetText(QStringLiteral("31/12/2099"));
  // Alternating passes; the best of each side counts.
  double bestFour = 1e9, bestTyped = 1e9;
  for (auto _ : state) {
    bestFour = std::min(bestFour, typedTeamsRun(*form, 4));
    bestTyped = std::min(bestTyped, typedTeamsRun(*form, typed));
    if (gFailed) {
      state.SkipWithError("VEN111 failed");
      break;
    }
  }
  state.counters["four_ms"] = bestFour * 1000;
  state.counters["typed_ms"] = bestTyped * 1000;
  state.counters["typed/four"] = bestTyped / bestFour;
  std::fprintf(stderr, "scale %d, %d typed teams: %.1f ms, 4 teams %.1f ms (%.2f x)\n", scale,
               typed, bestTyped * 1000, bestFour * 1000, bestTyped / bestFour);
  vcl::Free(form);
  FinalizaBiblioteca();
}

BENCHMARK(BM_Ven111TypedTeams)
    ->Args({1, 10000})
    ->Args({10, 10000})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  const int rc = nvbench::OffscreenMain(argc, argv, [] {
    // What the application object still owns goes while Qt is there, as at unload.
    DescarregaBiblioteca();
    // Closed before the engine's own statics go.
    databases().clear();
  });
  return gFailed ? 1 : rc;
}
