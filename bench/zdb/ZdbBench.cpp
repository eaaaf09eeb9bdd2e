// Engine overhead against raw SQLite, measured in the same run:
//  (a) the commission report's two statements through the adapter vs. hand-translated SQL on
//      a raw SQLite connection to the same file (SQLite's defaults, no engine function: the
//      received-amounts function is written out as the subquery it stands for, as the adapter
//      also writes it), demo databases of scale 10 and 100;
//  (b) translation alone of the report's detail statement;
//  (c) a 100k-row result stepped through the engine vs. a raw sqlite3_step loop.
// Each ratio times its two sides alternately, round by round, and is reported min/median/max.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <array>
#include <cstdio>
#include <ctime>
#include <map>
#include <vector>

#include "Paired.h"
#include "zdb/Connection.h"
#include "zdb/Erp.h"

namespace {

QString readStatement(const char* name) {
  QFile f(QStringLiteral(ZDB_STATEMENTS_DIR "/%1").arg(name));
  if (!f.open(QIODevice::ReadOnly)) qFatal("missing %s", name);
  return QString::fromUtf8(f.readAll());
}

// The detail statement by hand in SQLite's own dialect (?6 is the user); raw SQLite has no
// pipelined functions, so the received amounts are the function's query in place.
const char* const kHandDetail = R"(
select z.codigo_equipe_venda, z.codigo_equipe_venda id_equipe_venda, z.descricao_equipe_venda equipe,
       z.codigo_representante, z.codigo_representante || ' ' || z.nome_representante agente,
       z.comissao aliquota_comissao, z.sequencial_tabela_preco, z.numero_tabela,
       z.quantidade_faturado, z.peso_faturado, z.valor_faturado, z.quantidade_recebido,
       z.peso_recebido, z.valor_recebido, z.valor_comissao, %USER%
       count(*) over (partition by z.codigo_equipe_venda, z.codigo_representante
                      order by z.codigo_equipe_venda, z.codigo_representante) quantidade_aliquotas
  from (select x.codigo_equipe_venda, x.descricao_equipe_venda, x.codigo_representante,
               x.nome_representante, coalesce(x.comissao, 0) comissao, x.sequencial_tabela_preco,
               x.numero_tabela, sum(coalesce(x.valor_faturado, 0)) valor_faturado,
               round(sum(coalesce(x.quantidade_faturado, 0)), 3) quantidade_faturado,
               round(sum(coalesce(x.peso_faturado, 0)), 2) peso_faturado,
               round(sum(coalesce(x.quantidade_recebido, 0)), 3) quantidade_recebido,
               round(sum(coalesce(x.peso_recebido, 0)), 2) peso_recebido,
               sum(coalesce(x.valor_recebido, 0)) valor_recebido,
               sum(coalesce(x.valor_comissao, 0)) valor_comissao
          from (select fu.codigo_equipe_venda, fu.descricao_equipe_venda, pd.codigo_representante,
                       rp.razao_social nome_representante, ip.comissao, pd.sequencial_pedido,
                       coalesce(ip.sequencial_tabela_preco, pd.sequencial_tabela_preco) sequencial_tabela_preco,
                       tp.numero_tabela, isp.quantidade quantidade_faturado, isp.peso peso_faturado,
                       0 quantidade_recebido, 0 peso_recebido,
                       coalesce(case when isp.tipo_unidade_medida = 'U' then isp.quantidade else isp.peso end
                                * isp.valor_unitario, 0) valor_faturado,
                       0 valor_recebido, 0 valor_comissao
                  from cliente c, produto pr, item_saida_produto isp,
                       regiao_venda rv, pedido pd, item_pedido ip,
                       empresa emp, nota_saida ns, representante rp,
                       tabela_preco tp,
                       (select evu.id_equipe_venda, evu.visualiza_pedido_equipe, e.codigo_equipe_venda,
                               e.descricao descricao_equipe_venda
                          from funcionario f, equipe_venda_usuario evu,
                               equipe_venda e
                         where f.username = ?6 and evu.username = f.username
                           and e.id_equipe_venda = evu.id_equipe_venda) fu
                  left join funcionario f on rp.id_entidade = f.id_entidade
                 where ns.codigo_empresa = emp.codigo_empresa
                   and ns.sequencial_nota_saida = isp.sequencial_nota_saida
                   and ns.sequencial_pedido = pd.sequencial_pedido
                   and ns.codigo_cliente = c.codigo_cliente
                   and isp.sequencial_produto = pr.sequencial_produto
                   and pd.sequencial_regiao_venda = rv.sequencial_regiao_venda
                   and rp.codigo_representante = pd.codigo_representante
                   and ip.sequencial_pedido = pd.sequencial_pedido
                   and ip.sequencial_produto = isp.sequencial_produto
                   and tp.sequencial_tabela_preco = coalesce(ip.sequencial_tabela_preco, pd.sequencial_tabela_preco)
                   and ns.situacao not in ('C', 'R')
                   and pd.id_equipe_venda is not null
                   and pd.id_equipe_venda = fu.id_equipe_venda
                   and coalesce(f.username, pd.usuario_digitacao) =
                       case when fu.visualiza_pedido_equipe = 1 then coalesce(f.username, pd.usuario_digitacao) else ?6 end
                   and pd.codigo_empresa = ?1
                   and pd.codigo_representante = case when ?2 = 0 then pd.codigo_representante else ?2 end
                   and pd.data_faturamento between ?3 and ?4
                   and (?5 = 0 or (?5 = 1 and fu.codigo_equipe_venda in
                        (select c.caracter from clausula_in c where c.chave = 10)))
                union all
                select e.codigo_equipe_venda, e.descricao, pd.codigo_representante, rp.razao_social,
                       cc.aliquota_comissao, pd.sequencial_pedido, tp.sequencial_tabela_preco,
                       tp.numero_tabela, 0, 0, coalesce(cc.quantidade_recebido, 0),
                       coalesce(cc.peso_recebido, 0), 0, coalesce(cc.valor_recebido, 0),
                       coalesce(cc.valor_comissao, 0)
                  from conta_corrente_agente cc
                  join pedido pd on pd.sequencial_pedido = cc.sequencial_pedido
                  join representante rp on rp.codigo_representante = pd.codigo_representante
                  join tabela_preco tp
                    on tp.sequencial_tabela_preco = coalesce(cc.sequencial_tabela_preco, pd.sequencial_tabela_preco)
                  join (select evu.id_equipe_venda, evu.visualiza_pedido_equipe
                          from funcionario f
                          join equipe_venda_usuario evu on evu.username = f.username
                         where f.username = ?6) fu on fu.id_equipe_venda = pd.id_equipe_venda
                  join equipe_venda e on e.id_equipe_venda = fu.id_equipe_venda
                  left join funcionario fr on fr.id_entidade = rp.id_entidade
                 where cc.codigo_empresa = ?1 and pd.codigo_empresa = ?1
                   and (?2 = 0 or pd.codigo_representante = ?2)
                   and cc.data_recebimento >= substr(?3, 1, 10)
                   and cc.data_recebimento < date(substr(?4, 1, 10), '+1 day')
                   and coalesce(fr.username, pd.usuario_digitacao) =
                       case when fu.visualiza_pedido_equipe = 1
                            then coalesce(fr.username, pd.usuario_digitacao) else ?6 end
                   and (?5 = 0 or (?5 = 1 and e.codigo_equipe_venda in
                        (select c.caracter from clausula_in c where c.chave = 10)))) x
         group by x.codigo_equipe_venda, x.descricao_equipe_venda, x.codigo_representante,
                  x.nome_representante, x.comissao, x.sequencial_tabela_preco, x.numero_tabela) z
 order by substr('000000000000000' || codigo_equipe_venda, -15), z.codigo_representante, z.numero_tabela)";

std::string handDetail(bool withUser) {
  std::string s = kHandDetail;
  s.replace(s.find("%USER%"), 6, withUser ? "?6 usuario," : "");
  return s;
}

std::string handSummary() {
  return "select z.numero_tabela, sum(z.quantidade_faturado) quantidade_faturado, "
         "sum(z.peso_faturado) "
         "peso_faturado, sum(z.valor_faturado) valor_faturado, sum(z.quantidade_recebido) "
         "quantidade_recebido, sum(z.peso_recebido) peso_recebido, sum(z.valor_recebido) "
         "valor_recebido, "
         "sum(z.valor_comissao) valor_comissao, round(case when sum(z.valor_recebido) = 0 then 0 "
         "else "
         "(sum(z.valor_comissao) * 1.0 / sum(z.valor_recebido)) * 100 end, 2) aliquota_comissao "
         "from (" +
         handDetail(false) + ") z group by z.numero_tabela order by sum(z.valor_recebido) desc";
}

std::vector<std::pair<QString, std::array<double, 3>>>& ratios() {
  static std::vector<std::pair<QString, std::array<double, 3>>> r;
  return r;
}

// The engine's connection and, for the hand translation, a plain SQLite one on the same file.
struct Db {
  std::unique_ptr<zdb::Connection> conn;
  sqlite3* raw = nullptr;
  QString from, to;
  ~Db() { sqlite3_close_v2(raw); }
};

sqlite3* openRaw(const QString& dir) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(QDir(dir).filePath("main.db").toUtf8().constData(), &db, SQLITE_OPEN_READONLY,
                      nullptr) != SQLITE_OK)
    qFatal("cannot open %s", qPrintable(dir));
  // The session's key list, as the engine makes it on each of its connections.
  if (sqlite3_exec(db,
                   "CREATE TEMP TABLE CLAUSULA_IN (CHAVE INTEGER NOT NULL, NUMERO REAL, DATA DATE, "
                   "CARACTER VARCHAR2(4000))",
                   nullptr, nullptr, nullptr) != SQLITE_OK)
    qFatal("%s", sqlite3_errmsg(db));
  return db;
}

// Demo databases are built once and kept beside the benchmark for later runs.
Db& demo(int scale) {
  static std::map<int, Db> dbs;
  Db& d = dbs[scale];
  if (d.conn) return d;
  const QString dir = QDir::temp().filePath(
      QStringLiteral("zdb-bench-%1-%2").arg(scale).arg(QDate::currentDate().toString("yyyyMMdd")));
  d.conn = zdb::Connection::open(dir, true);
  // Opening pins the engine's planner statistics into the files; the plain connection below
  // reads the same ones.
  if (d.conn->scalar("select count(*) from zelta_ven.pedido").toInt() != 1000 * scale) {
    std::fprintf(stderr, "building demo database, scale %d, in %s\n", scale, qPrintable(dir));
    QElapsedTimer t;
    t.start();
    zdb::erp::fillDemo(*d.conn, scale);
    std::fprintf(stderr, "  built in %.1f s\n", t.elapsed() / 1000.0);
  }
  d.conn->setUser("ZELTA");
  d.from = d.conn->scalar("select min(data_faturamento) from zelta_ven.pedido").toString();
  d.to = d.conn->scalar("select max(data_faturamento) from zelta_ven.pedido").toString();
  d.raw = openRaw(dir);
  return d;
}

void bindReport(zdb::Statement& st, const Db& d) {
  st.bind("codigo_empresa", 1.0);
  st.bind("codigo_representante", 0.0);
  st.bind("data_inicial", d.from);
  st.bind("data_final", d.to);
  st.bind("filtrar_equipe", 0);
}

double adapterRun(const Db& d, const QString& sql, int* rows) {
  zdb::Statement st = d.conn->prepare(sql);
  bindReport(st, d);
  double sum = 0;
  *rows = 0;
  const int cols = st.columnCount();
  while (st.step()) {
    ++*rows;
    for (int i = 0; i < cols; ++i)
      if (st.storageType(i) == zdb::StorageType::Float ||
          st.storageType(i) == zdb::StorageType::Integer)
        sum += st.asDouble(i);
  }
  return sum;
}

double rawRun(const Db& d, const std::string& sql, int* rows) {
  sqlite3* db = d.raw;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
  const QByteArray from = d.from.toUtf8(), to = d.to.toUtf8();
  sqlite3_bind_double(st, 1, 1.0);
  sqlite3_bind_double(st, 2, 0.0);
  sqlite3_bind_text(st, 3, from.constData(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 4, to.constData(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(st, 5, 0);
  sqlite3_bind_text(st, 6, "ZELTA", -1, SQLITE_STATIC);
  double sum = 0;
  *rows = 0;
  const int cols = sqlite3_column_count(st);
  while (sqlite3_step(st) == SQLITE_ROW) {
    ++*rows;
    for (int i = 0; i < cols; ++i) {
      const int t = sqlite3_column_type(st, i);
      if (t == SQLITE_FLOAT || t == SQLITE_INTEGER) sum += sqlite3_column_double(st, i);
    }
  }
  sqlite3_finalize(st);
  return sum;
}

QStringList plan(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* st = nullptr;
  QStringList out;
  if (sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &st, nullptr) != SQLITE_OK)
    return {QString::fromUtf8(sqlite3_errmsg(db))};
  // Subqueries are numbered in the order they were written, which differs between the texts.
  static const QRegularExpression numbered(QStringLiteral("\\(subquery-\\d+\\)"));
  while (sqlite3_step(st) == SQLITE_ROW)
    out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)))
               .replace(numbered, QStringLiteral("(subquery)"));
  sqlite3_finalize(st);
  return out;
}

void checkSame(const Db& d, const QString& adapterSql, const std::string& hand, const char* what) {
  // The plans, compared step by step (the adapter's text is what it prepares).
  const QStringList pa = plan(d.conn->sqliteHandle(), d.conn->translate(adapterSql).toStdString());
  const QStringList ph = plan(d.raw, hand);
  std::fprintf(stderr, "%s: plan of %d steps through the adapter, %d by hand, %s\n", what,
               int(pa.size()), int(ph.size()), pa == ph ? "identical" : "different");
  if (pa != ph)
    for (int i = 0; i < std::max(pa.size(), ph.size()); ++i)
      std::fprintf(stderr, "    %-60s | %s\n", qPrintable(pa.value(i)), qPrintable(ph.value(i)));
  int ra = 0, rr = 0;
  const double a = adapterRun(d, adapterSql, &ra), r = rawRun(d, hand, &rr);
  std::fprintf(
      stderr, "%s: %d rows through the adapter, %d by hand, checksums %.4f / %.4f%s\n", what, ra,
      rr, a, r,
      (ra == rr && std::abs(a - r) < 1e-6 * std::max(1.0, std::abs(a))) ? "" : "  MISMATCH");
}

// Adapter and hand translation, one run of both statements each per round, timed in thread CPU
// time (the machine may be busy with other work, which wall time would count); the ratio per
// round (bench/support/Paired.h counts wall time, so the rounds are kept here).
void BM_Report(benchmark::State& state) {
  const int scale = int(state.range(0));
  Db& d = demo(scale);
  static const QString detail = readStatement("Q_Relatorio.sql"),
                       summary = readStatement("QResumo.sql");
  static const std::string handD = handDetail(true), handR = handSummary();
  checkSame(d, detail, handD, "Q_Relatorio");
  checkSame(d, summary, handR, "QResumo");
  auto cpuNow = [] {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
  };
  std::vector<double> adapter, raw, perRound;
  int rows = 0, rows2 = 0;
  for (auto _ : state) {
    const auto side = [&](bool engineSide) {
      const double t0 = cpuNow();
      if (engineSide) {
        benchmark::DoNotOptimize(adapterRun(d, detail, &rows));
        benchmark::DoNotOptimize(adapterRun(d, summary, &rows2));
      } else {
        benchmark::DoNotOptimize(rawRun(d, handD, &rows));
        benchmark::DoNotOptimize(rawRun(d, handR, &rows2));
      }
      return cpuNow() - t0;
    };
    const bool engineFirst = adapter.size() % 2 == 0;
    const double first = side(engineFirst), second = side(!engineFirst);
    adapter.push_back(engineFirst ? first : second);
    raw.push_back(engineFirst ? second : first);
    perRound.push_back(adapter.back() / raw.back());
  }
  const auto r = nvbench::Paired::MinMedMax(perRound);
  state.counters["adapter_ms_med"] = 1000 * nvbench::Paired::MinMedMax(adapter)[1];
  state.counters["raw_ms_med"] = 1000 * nvbench::Paired::MinMedMax(raw)[1];
  state.counters["ratio_min"] = r[0];
  state.counters["ratio_med"] = r[1];
  state.counters["ratio_max"] = r[2];
  state.counters["rows"] = rows;
  ratios().push_back(
      {QStringLiteral("(a) report statements, scale %1, min/median/max").arg(scale), r});
}
// Rounds of about 2 s at scale 10 and 20 s at scale 100.
BENCHMARK(BM_Report)->Arg(10)->ArgName("scale")->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_Report)->Arg(100)->ArgName("scale")->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Translate(benchmark::State& state) {
  static const QString detail = readStatement("Q_Relatorio.sql");
  // Against the ERP's schemas: the tree reads every name from their catalogue.
  auto conn = zdb::erp::openMemory("ana");
  for (auto _ : state)
    benchmark::DoNotOptimize(conn->translate(detail));
  state.counters["bytes"] = detail.toUtf8().size();
}
BENCHMARK(BM_Translate)->Unit(benchmark::kMicrosecond);

const char* const kRowsSql =
    "SELECT SEQUENCIAL_ITEM_SAIDA, SEQUENCIAL_NOTA_SAIDA, QUANTIDADE, PESO, VALOR_UNITARIO, "
    "TIPO_UNIDADE_MEDIDA FROM ITEM_SAIDA_PRODUTO WHERE SEQUENCIAL_ITEM_SAIDA <= 100000";

double RowsPass(const Db& d, bool engine) {
  double sum = 0;
  qsizetype text = 0;
  if (engine) {
    zdb::Statement st = d.conn->prepare(kRowsSql);
    while (st.step()) {
      sum +=
          double(st.asInt64(0) + st.asInt64(1)) + st.asDouble(2) + st.asDouble(3) + st.asDouble(4);
      text += st.asText(5).size();
    }
  } else {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(d.conn->sqliteHandle(), kRowsSql, -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
      sum += double(sqlite3_column_int64(st, 0) + sqlite3_column_int64(st, 1)) +
             sqlite3_column_double(st, 2) + sqlite3_column_double(st, 3) +
             sqlite3_column_double(st, 4);
      text += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 5)),
                                sqlite3_column_bytes(st, 5))
                  .size();
    }
    sqlite3_finalize(st);
  }
  return sum + double(text);
}

// The engine's stepping against a raw sqlite3_step loop, one pass each per round.
void BM_Rows(benchmark::State& state) {
  Db& d = demo(10);
  nvbench::Paired p;
  for (auto _ : state) {
    p.Round([&] { benchmark::DoNotOptimize(RowsPass(d, true)); },
            [&] { benchmark::DoNotOptimize(RowsPass(d, false)); });
  }
  p.Report(state, "ratio", "engine", "raw");
  ratios().push_back(
      {QStringLiteral("(c) 100k rows stepped (goal <= 1.3), min/median/max"),
       {state.counters["ratio_min"], state.counters["ratio_med"], state.counters["ratio_max"]}});
}
BENCHMARK(BM_Rows)->Unit(benchmark::kMillisecond)->Iterations(15);

// Prints each adapter/engine run against its raw reference of the same run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      std::string name = r.benchmark_name();
      const auto cut = name.find("/min_time:");
      if (cut != std::string::npos) name.erase(cut);
      times_[name] = r.GetAdjustedCPUTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nratios (engine / raw, same run, CPU time):\n");
    for (const auto& [label, r] : ratios())
      std::printf("  %s: %.3f / %.3f / %.3f\n", qPrintable(label), r[0], r[1], r[2]);
    auto t = times_.find("BM_Translate");
    if (t != times_.end())
      std::printf("  (b) translation of Q_Relatorio: %.1f us (goal < 100 us)\n", t->second);
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
