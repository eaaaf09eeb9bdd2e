// Opening a large result and reading every field, against the raw engine loop.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>

#include <QString>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "db/TDatabase.h"
#include "db/TQuery.h"
#include "zdb/Connection.h"

namespace {

constexpr int kRows = 100000;
const char* const kSelect =
    "SELECT ID, CODIGO, QTD, VALOR, PESO, TAXA, NOME, CIDADE, UF, DATA FROM BENCH_ROWS";

struct Fixture {
  std::unique_ptr<zdb::Connection> conn = zdb::Connection::openMemory();
  TDatabase db;
  Fixture() {
    conn->executeScript(
        QStringLiteral(
            "CREATE TABLE main.BENCH_ROWS (ID INTEGER, CODIGO INTEGER, QTD INTEGER, VALOR REAL, "
            "PESO REAL, TAXA REAL, NOME VARCHAR2(40), CIDADE VARCHAR2(40), UF VARCHAR2(2), "
            "DATA DATE);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO main.BENCH_ROWS SELECT i, i % 997, i % 50, i * 1.25, i * 0.5, (i % 7) / "
            "3.0, "
            "'Cliente ' || i, 'Cidade ' || (i % 300), 'MT', "
            "strftime('%Y-%m-%d %H:%M:%S', 45000 + (i % 2000) + 2415018.5) FROM n;")
            .arg(kRows));
    db.SetDatabaseName(QStringLiteral("Data_Base"));
    db.SetHandle(conn->handle());
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_RawSqliteStep(benchmark::State& state) {
  sqlite3* raw = fixture().conn->sqliteHandle();
  for (auto _ : state) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(raw, kSelect, -1, &st, nullptr);
    double sum = 0;
    qsizetype chars = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      for (int c = 0; c < 3; ++c)
        sum += double(sqlite3_column_int64(st, c));
      for (int c = 3; c < 6; ++c)
        sum += sqlite3_column_double(st, c);
      for (int c = 6; c < 10; ++c) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
        chars += QString::fromUtf8(text, sqlite3_column_bytes(st, c)).size();
      }
    }
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(chars);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_QueryOpenAndRead(benchmark::State& state) {
  TQuery q;
  q.SetDatabase(&fixture().db);
  q.SQL().Add(QString::fromLatin1(kSelect));
  double bytesPerRow = 0, heapPerRow = 0;
  for (auto _ : state) {
    const size_t heapBefore = mallinfo2().uordblks;
    q.Open();
    heapPerRow = double(mallinfo2().uordblks - heapBefore) / kRows;
    bytesPerRow = double(q.MemoryUsed()) / kRows;
    TField* ints[] = {&q.FieldByName("ID"), &q.FieldByName("CODIGO"), &q.FieldByName("QTD")};
    TField* floats[] = {&q.FieldByName("VALOR"), &q.FieldByName("PESO"), &q.FieldByName("TAXA")};
    TField* texts[] = {&q.FieldByName("NOME"), &q.FieldByName("CIDADE"), &q.FieldByName("UF")};
    TField* date = &q.FieldByName("DATA");
    double sum = 0;
    qsizetype chars = 0;
    for (q.First(); !q.Eof(); q.Next()) {
      for (TField* f : ints)
        sum += double(f->AsLargeInt());
      for (TField* f : floats)
        sum += f->AsFloat();
      for (TField* f : texts)
        chars += f->AsString().size();
      sum += date->AsDateTime().Value();
    }
    q.Close();
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(chars);
  }
  state.counters["bytes_per_row"] = bytesPerRow;
  state.counters["heap_per_row"] = heapPerRow;
  state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(BM_RawSqliteStep)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_QueryOpenAndRead)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Prints the dataset's time as a ratio of the raw loop's, measured in the same run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration)
        perIteration[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> perIteration;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  fixture();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto raw = reporter.perIteration.find("BM_RawSqliteStep/min_time:1.000");
  const auto ours = reporter.perIteration.find("BM_QueryOpenAndRead/min_time:1.000");
  if (raw != reporter.perIteration.end() && ours != reporter.perIteration.end())
    std::printf("ratio dataset/raw over %d rows x 10 columns: %.2f (limit 2.00)\n", kRows,
                ours->second / raw->second);
  benchmark::Shutdown();
  return 0;
}
