// The whole `slip-tool --ficha` process against `slip-tool --pdf` of the same 300 titles (the
// example slips of every bank, ten times over): the compensation pictures' time as a share of
// the PDF files'.

#include "Paired.h"
#include "RunProgram.h"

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

constexpr int kTimes = 10;

// The example titles repeated, each with its own document number so every file is its own.
QString Titles(const QTemporaryDir& dir) {
  QFile examples(QStringLiteral(NV_BOLETOS_JSON));
  if (!examples.open(QIODevice::ReadOnly)) std::abort();
  const QJsonArray base = QJsonDocument::fromJson(examples.readAll()).array();
  QJsonArray titles;
  for (int v = 0; v < kTimes; ++v)
    for (const QJsonValue& t : base) {
      QJsonObject o = t.toObject();
      o[QStringLiteral("NumeroDocumento")] =
          o.value(QStringLiteral("NumeroDocumento")).toString() + QString::number(v);
      titles.append(o);
    }
  const QString path = dir.filePath(QStringLiteral("titles.json"));
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(QJsonDocument(titles).toJson()) < 0) std::abort();
  return path;
}

void FichaAgainstPdf(benchmark::State& state) {
  const QTemporaryDir dir;
  const std::string titles = Titles(dir).toStdString();
  const std::string fichaDir = dir.filePath(QStringLiteral("ficha")).toStdString();
  const std::string pdfDir = dir.filePath(QStringLiteral("pdf")).toStdString();
  nvbench::Paired p;
  for (auto _ : state) {
    p.Round(
        [&] {
          nvbench::RunProgram({NV_SLIP_TOOL, "--ficha", fichaDir, titles});
        },
        [&] {
          nvbench::RunProgram({NV_SLIP_TOOL, "--pdf", pdfDir, titles});
        });
  }
  p.Report(state, "ficha_vs_pdf", "ficha", "pdf");
  state.counters["titles"] = double(kTimes) * 30;
}

}  // namespace

BENCHMARK(FichaAgainstPdf)->Unit(benchmark::kMillisecond)->Iterations(9);
