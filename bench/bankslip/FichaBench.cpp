// The whole `slip-tool --ficha` process against `slip-tool --pdf` of the same 300 titles (the
// example slips of every bank, ten times over): the compensation pictures' time as a share of
// the PDF files'.

#include "Pareado.h"
#include "Processo.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>

namespace {

constexpr int kVezes = 10;

// The example titles repeated, each with its own document number so every file is its own.
QString Titulos(const QTemporaryDir& pasta) {
  QFile exemplos(QStringLiteral(NV_BOLETOS_JSON));
  if (!exemplos.open(QIODevice::ReadOnly)) std::abort();
  const QJsonArray base = QJsonDocument::fromJson(exemplos.readAll()).array();
  QJsonArray titulos;
  for (int v = 0; v < kVezes; ++v)
    for (const QJsonValue& t : base) {
      QJsonObject o = t.toObject();
      o[QStringLiteral("NumeroDocumento")] =
          o.value(QStringLiteral("NumeroDocumento")).toString() + QString::number(v);
      titulos.append(o);
    }
  const QString caminho = pasta.filePath(QStringLiteral("titulos.json"));
  QFile f(caminho);
  if (!f.open(QIODevice::WriteOnly) || f.write(QJsonDocument(titulos).toJson()) < 0) std::abort();
  return caminho;
}

void FichaContraPdf(benchmark::State& state) {
  const QTemporaryDir pasta;
  const std::string titulos = Titulos(pasta).toStdString();
  const std::string fichas = pasta.filePath(QStringLiteral("ficha")).toStdString();
  const std::string pdfs = pasta.filePath(QStringLiteral("pdf")).toStdString();
  nvbench::Pareado p;
  for (auto _ : state) {
    p.Rodada(
        [&] {
          nvbench::Executar({NV_SLIP_TOOL, "--ficha", fichas, titulos});
        },
        [&] {
          nvbench::Executar({NV_SLIP_TOOL, "--pdf", pdfs, titulos});
        });
  }
  p.Relatar(state, "ficha_vs_pdf", "ficha", "pdf");
  state.counters["titulos"] = double(kVezes) * 30;
}

}  // namespace

BENCHMARK(FichaContraPdf)->Unit(benchmark::kMillisecond)->Iterations(9);
