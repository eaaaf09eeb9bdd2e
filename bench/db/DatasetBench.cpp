// Opening a large result and reading every field, against the raw engine loop.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>

#include <QString>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "Paired.h"
#include "db/TDatabase.h"
#include "db/TQuery.h"
#include "zdb/Connection.h"

namespace {

// The table's row count and the divisor of the per-row figures, so both follow a change here.
constexpr int kRows = 100000;
// The column order is a contract with rawPass, which reads by index: 0 to 2 integers, 3 to 5
// reals, 6 to 9 text. datasetPass looks fields up by name.
const char* const kSelect =
    "SELECT ID, CODIGO, QTD, VALOR, PESO, TAXA, NOME, CIDADE, UF, DATA FROM BENCH_ROWS";

struct Fixture {
  // Declared before db, so it is destroyed after it: db works on this connection's handle, and the
  // in-memory table lasts only as long as the connection.
  std::unique_ptr<zdb::Connection> conn = zdb::Connection::openMemory();
  TDatabase db;
  Fixture() {
    // The recursive WITH counts i from 1 to kRows, one row each. DATA adds 2415018.5 to turn a day
    // number counted from 1899-12-30 into the Julian day strftime takes: i = 1 gives 45001, stored
    // as 2023-03-16 00:00:00.
    conn->executeScript(
        QStringLiteral(
            "CREATE TABLE BENCH_ROWS (ID INTEGER, CODIGO INTEGER, QTD INTEGER, VALOR REAL, "
            "PESO REAL, TAXA REAL, NOME VARCHAR2(40), CIDADE VARCHAR2(40), UF VARCHAR2(2), "
            "DATA DATE);"
            "WITH n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO BENCH_ROWS SELECT i, i % 997, i % 50, i * 1.25, i * 0.5, (i % 7) / "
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

// One pass of the raw engine: step and read every column (text as QString, as the layers use it).
double rawPass() {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(fixture().conn->sqliteHandle(), kSelect, -1, &st, nullptr);
  double sum = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    for (int c = 0; c < 3; ++c)
      sum += double(sqlite3_column_int64(st, c));
    for (int c = 3; c < 6; ++c)
      sum += sqlite3_column_double(st, c);
    // DATA is read here as its 19 characters of text, while datasetPass adds its date value, so
    // the two sums differ; they only keep the reads from being optimized away.
    for (int c = 6; c < 10; ++c) {
      // Fetched before sqlite3_column_bytes, so that the length is that of the UTF-8 form. The
      // pointer holds only until the next step, and fromUtf8 copies from it.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
      sum += double(QString::fromUtf8(text, sqlite3_column_bytes(st, c)).size());
    }
  }
  sqlite3_finalize(st);
  return sum;
}

struct Reading {
  double sum = 0;
  double bytesPerRow = 0;
  double heapPerRow = 0;
};

// One pass of the dataset: open (fetching every row) and read every field through fields
// looked up once.
Reading datasetPass(TQuery& q, bool measure) {
  Reading r;
  const size_t heapBefore = mallinfo2().uordblks;
  q.Open();
  // Taken between Open and Close, while the result is still held.
  if (measure) {  // new heap (not from kept blocks) and the store's own count
    r.heapPerRow = double(mallinfo2().uordblks - heapBefore) / kRows;
    r.bytesPerRow = double(q.MemoryUsed()) / kRows;
  }
  TField* ints[] = {&q.FieldByName("ID"), &q.FieldByName("CODIGO"), &q.FieldByName("QTD")};
  TField* floats[] = {&q.FieldByName("VALOR"), &q.FieldByName("PESO"), &q.FieldByName("TAXA")};
  TField* texts[] = {&q.FieldByName("NOME"), &q.FieldByName("CIDADE"), &q.FieldByName("UF")};
  TField* date = &q.FieldByName("DATA");
  for (q.First(); !q.Eof(); q.Next()) {
    for (TField* f : ints)
      r.sum += double(f->AsLargeInt());
    for (TField* f : floats)
      r.sum += f->AsFloat();
    for (TField* f : texts)
      r.sum += double(f->AsString().size());
    r.sum += date->AsDateTime().Value();
  }
  q.Close();
  return r;
}

TQuery& benchQuery() {
  static TQuery q;
  // Fills the query on the first call only; a second Add would append the SELECT again.
  if (q.SQL().Count() == 0) {
    q.SetDatabase(&fixture().db);
    q.SQL().Add(QString::fromLatin1(kSelect));
  }
  return q;
}

void BM_RawSqliteStep(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(rawPass());
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_QueryOpenAndRead(benchmark::State& state) {
  // Runs before the timed loop, so measuring stays out of the timings. The ratio benchmark is
  // registered first, so unless filtered out it has already opened and closed this query.
  Reading first = datasetPass(benchQuery(), true);
  for (auto _ : state)
    benchmark::DoNotOptimize(datasetPass(benchQuery(), false).sum);
  state.counters["bytes_per_row"] = first.bytesPerRow;
  state.counters["new_heap_per_row"] = first.heapPerRow;
  state.SetItemsProcessed(state.iterations() * kRows);
}

// The ratio, per round of one pass each (bench/support/Paired.h).
void BM_RatioDatasetToRaw(benchmark::State& state) {
  nvbench::Paired p;
  for (auto _ : state) {
    p.Round([] { benchmark::DoNotOptimize(datasetPass(benchQuery(), false).sum); },
            [] { benchmark::DoNotOptimize(rawPass()); });
  }
  p.Report(state, "ratio", "dataset", "raw");
  // These names are the "ratio" prefix given to Report plus a suffix; a name that does not match
  // would read as 0, since counters[] creates missing entries.
  const auto r = nvbench::Paired::MinMedMax(
      {state.counters["ratio_min"], state.counters["ratio_med"], state.counters["ratio_max"]});
  std::printf("ratio dataset/raw over %d rows x 10 columns: min %.2f median %.2f max %.2f\n", kRows,
              r[0], r[1], r[2]);
}

BENCHMARK(BM_RatioDatasetToRaw)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_RawSqliteStep)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_QueryOpenAndRead)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Builds the table before any timing starts, and before benchQuery's static query, which is
  // therefore destroyed first, while its database still exists.
  fixture();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
