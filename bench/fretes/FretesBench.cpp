// Freight bills printed from the host's list by the plug-in's layouts, as the host's print
// buttons run them: to an ESC/P printer file against writing and syncing the same bytes, and
// to a PDF file against one drawText per line of the same pages on a QPdfWriter.
// NV_FRETES_SAIDA=DIR keeps each layout's last files there, to compare outputs across changes.
#include "OffscreenMain.h"
#include "Paired.h"
#include "U_Fretes_CTRC.h"
#include "db/TQuery.h"
#include "fretes/U_Impressao_Frete_CTRC_Miravelo.h"
#include "fretes/U_Impressao_Frete_CTRC_Veldano.h"
#include "textprint/DumpJob.h"
#include "textprint/Glyphs.h"
#include "textprint/RDprint.h"
#include "textprint/Render.h"
#include "vcl/Buttons.h"
#include "vcl/DBGrids.h"
#include "vcl/DateEdit.h"
#include "vcl/StdCtrls.h"
#include "zdb/Connection.h"
#include "zdb/Erp.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <memory>

namespace {

// Bills with every field filled; one sender in three and one receiver in four are rural
// properties, two invoices in three have receivable titles.
QString fixture(int bills) {
  // arg() replaces every %1 with the bill count, and the space after each modulo sign keeps it
  // from being read as a place marker. Each recursive list starts at 1, so even a count of 0
  // yields one row. The number 9000 + i links a bill to its title: bill 4 has one, bill 3 has none
  // because 3 % 3 is 0.
  return QStringLiteral(R"sql(
INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'ZELTA ALIMENTOS LTDA');
INSERT INTO ESPECIE_COBRANCA VALUES (1, 'BOL', 'BOLETO'), (2, 'DUP', 'DUPLICATA');
WITH n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50)
INSERT INTO PROPRIEDADE_RURAL SELECT i, 'FAZENDA SÃO JOSÉ ' || i, 'RIBAS DO RIO PARDO',
  'MS', '123.456.789-' || (i % 90 + 10), '28.123.456-' || (i % 10) FROM n;
WITH n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)
INSERT INTO TITULO_RECEBER SELECT i, 1 + i % 2, 1, 100 + i, '2026-04-30 00:00:00'
  FROM n WHERE i % 3 <> 0;
INSERT INTO RELACIONAMENTO_TITULO_RECEBER
  SELECT SEQUENCIAL_TITULO_RECEBER, 9000 + SEQUENCIAL_TITULO_RECEBER FROM TITULO_RECEBER;
WITH n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)
INSERT INTO FRETE_CTRC SELECT i, 1, 4000 + i, 'P', '5.353', 'PRESTAÇÃO DE SERVIÇO DE TRANSPORTE',
  '2026-03-10 10:30:00', 'PECUÁRIA SANTA FÉ ' || i, CASE WHEN i % 3 = 0 THEN 1 ELSE 0 END, 1 + i % 50,
  'RUA DAS FLORES, ' || i, 'DOURADOS', 'MS', '123.456.789-09', 'ISENTO',
  'FRIGORÍFICO NORVEX S.A.', CASE WHEN i % 4 = 0 THEN 1 ELSE 0 END, 1 + i % 50,
  CASE WHEN i % 2 = 0 THEN NULL ELSE 'ROD. BR-163, KM ' || i END, 'END-DESTIN', 'CAMPO GRANDE',
  'CID-DESTIN', 'MS', 'MS', '23.456.789/0001-01', '28.333.444-5',
  'ZELTA ALIMENTOS LTDA', 'AV. DAS INDÚSTRIAS, 1000', 'CAMPO GRANDE', 'MS', i % 2, 12000.5 + i,
  1500 + i, 35, 12.5, 4.2, 18.7, 1558.2 + i, 1558.2 + i, 12, 186.98, 10 + i % 20, 'BOVINOS',
  '45 M3', 12000 + i, 5390.46 + i, '7' || i, 9000 + i,
  '  CARGA VIVA' || char(13, 10) || 'NÃO TOMBAR, ENTREGAR NO CURRAL ' || (i % 9) || '  ',
  'TRANSPORTADORA RODOBOI LTDA', 'AV. DOS CAMINHONEIROS, 500', 'CAMPO GRANDE - MS',
  '45.678.901/0001-23', '(67) 3345-6789', 'JOSÉ CARLOS DOS SANTOS', '01234567890', '1.234.567',
  '222.333.444-55', '(67) 99876-5432', 'HQR-' || (1000 + i % 9000), 'HQS-2001', 'CAMPO GRANDE'
  FROM n;
)sql")
      .arg(bills);
}

using Layout = void (*)(TF_Fretes_CTRC**);

// The host's list over `bills` bills, printing through its own buttons with the preview off
// and no question asked.
struct Lista {
  // Members are destroyed in reverse order, so the form goes before the connection whose handle it
  // was given. Keep conn declared first and form last.
  std::unique_ptr<zdb::Connection> conn = zdb::erp::openMemory();
  QTemporaryDir dir;
  Layout layout = nullptr;
  TF_Fretes_CTRC* variable = nullptr;
  std::unique_ptr<TF_Fretes_CTRC_Host> form;

  explicit Lista(int bills) {
    conn->executeScript(fixture(bills));
    // The callback holds this and reads layout only when it runs. The object must therefore stay
    // where it was built, and layout must be set before a print button is clicked; press() does
    // that.
    form.reset(vcl::CreateForm<TF_Fretes_CTRC_Host>(nullptr, conn->handle(),
                                                    [this](const QString&) { layout(&variable); }));
    variable = form->Interface();
    // The dates must span the fixture's single issue date, 10 March 2026, and be set before the
    // list is reopened, or the list could come up without the bills.
    form->edtDataInicial->SetDate(EncodeDate(2026, 1, 1));
    form->edtDataFinal->SetDate(EncodeDate(2026, 12, 31));
    form->cbVisualizar->SetChecked(false);
    form->RDprint1->SetPerguntaImpressora(false);
    form->ReabreListaFretes();
    form->Show();
    // Handles the events left by Show() here, so that they don't fall into the first timed press.
    QApplication::processEvents();
  }
  ~Lista() {
    // The destructor's body runs before any member is destroyed, so the query is closed while its
    // form and connection still exist.
    variable = nullptr;
    form->Q_Fretes->Close();
  }
  QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
  // Every bill selected, then the print button pressed.
  void print(Layout l, textprint::Destino destino, const QString& name) {
    form->DBGrid1->selectAll();
    layout = l;
    // The destination is set only here. A later press() relies on it and writes to the same file
    // again.
    form->RDprint1->SetDestino(destino, name);
    press(l);
  }
  // Prints with whatever selection and destination are in force, which the caller must have set.
  // Any layout other than Miravelo goes to the Veldano button.
  void press(Layout l) {
    layout = l;
    (l == ImprimeFreteCTRCMiravelo ? form->B_Miravelo : form->B_Veldano)->Click();
  }
};

QByteArray bytesOf(const QString& name) {
  QFile f(name);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

// The reference of the ESC/P print: the same bytes written and synced to disk.
void writeAndSync(const QString& name, const QByteArray& bytes) {
  // Truncating first makes each round write the whole file anew, as a fresh print would.
  const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // A short write counts as a failure too. Stopping the program keeps a partial write from passing
  // as a fast reference.
  if (fd < 0 || ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size() ||
      ::fsync(fd) != 0)
    std::abort();
  ::close(fd);
}

// The reference of the PDF print: each row of each page as the grid shows it, one drawText.
void pdfByLines(const textprint::Job& job, const QString& name) {
  QPdfWriter writer(name);
  // 1020 divides evenly by both 17 columns and 6 rows per inch, giving cells of 60 by 170 units.
  writer.setResolution(1020);
  writer.setPageLayout(QPageLayout(
      QPageSize(textprint::paperSizeInches(job), QPageSize::Inch, QString(), QPageSize::ExactMatch),
      QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  QPainter painter(&writer);
  QFont font(QStringLiteral("Liberation Mono"));
  // Works out to 100 pixels: 1020 / 17 is 60, times 10 / 6 is 100. Liberation Mono advances 0.6 of
  // its size, so each character takes 60 units, which is 17 to the inch.
  font.setPixelSize(1020 / 17 * 10 / 6);
  painter.setFont(font);
  // The grid comes as text: a line beginning with "page " opens a page, and a printed row carries
  // a four-character prefix before its content.
  const QStringList lines = textprint::renderGrid(job).split(u'\n');
  int page = -1;
  double y = 0;
  for (const QString& line : lines) {
    if (line.startsWith(QLatin1String("page "))) {
      // The writer already has its first page when painting begins. Counting from -1 makes the
      // first heading page 0, which asks for no new page.
      if (++page > 0) writer.newPage();
      y = 0;
      continue;
    }
    // Lines with a blank prefix, or too short to have one, are not rows and must not move y.
    if (line.startsWith(QLatin1String("    ")) || line.size() < 4) continue;
    // y is the text's baseline, so it advances before drawing and the first row lands at 170.
    // Blank rows advance it too, which keeps the rows below them in place.
    y += 1020 / 6.0;
    const QString text = line.mid(4);
    if (!text.trimmed().isEmpty()) painter.drawText(QPointF(0, y), text);
  }
}

void keep(const QString& from, const QString& as) {
  const QString dir = qEnvironmentVariable("NV_FRETES_SAIDA");
  if (dir.isEmpty()) return;
  QDir().mkpath(dir);
  // QFile::copy refuses to overwrite, so the file of an earlier run has to go first.
  QFile::remove(dir + u'/' + as);
  QFile::copy(from, dir + u'/' + as);
}

// The second benchmark argument indexes this table, and name goes into the kept files' names.
const struct {
  const char* name;
  Layout layout;
} kLayouts[] = {{"miravelo", ImprimeFreteCTRCMiravelo}, {"veldano", ImprimeFreteCTRCVeldano}};

void BM_EscpFile(benchmark::State& state) {
  const int bills = int(state.range(0));
  const auto& l = kLayouts[state.range(1)];
  Lista lista(bills);
  nvbench::Paired pairs;
  const QString printed = lista.file("fretes.prn"), reference = lista.file("ref.prn");
  // This untimed print supplies the bytes that the reference will write, so both sides of a round
  // produce the same amount of output.
  lista.print(l.layout, textprint::Destino::ArquivoImpressora, printed);
  const QByteArray bytes = bytesOf(printed);
  for (auto _ : state) {
    // Selecting again before each round, outside the timed pair, ensures that every press prints
    // all the bills.
    lista.form->DBGrid1->selectAll();
    pairs.Round([&] { lista.press(l.layout); }, [&] { writeAndSync(reference, bytes); });
  }
  keep(printed, QStringLiteral("%1-%2.prn").arg(QLatin1String(l.name)).arg(bills));
  pairs.Report(state, "escp_vs_write", "escp", "write");
  state.counters["bytes_per_bill"] = double(bytesOf(printed).size()) / bills;
}

void BM_PdfFile(benchmark::State& state) {
  const int bills = int(state.range(0));
  const auto& l = kLayouts[state.range(1)];
  Lista lista(bills);
  nvbench::Paired pairs;
  const QString printed = lista.file("fretes.pdf"), reference = lista.file("ref.pdf");
  lista.print(l.layout, textprint::Destino::ArquivoPdf, printed);
  // The job is taken from the finished print, so the rounds time only the making of the PDF, not
  // the query, the selection or the layout. The ESC/P benchmark times the whole press instead.
  const textprint::Job job = lista.form->RDprint1->Trabalho();
  for (auto _ : state)
    pairs.Round([&] { textprint::writePdf(job, printed); }, [&] { pdfByLines(job, reference); });
  keep(printed, QStringLiteral("%1-%2.pdf").arg(QLatin1String(l.name)).arg(bills));
  pairs.Report(state, "pdf_vs_lines", "pdf", "lines");
  state.counters["kb_per_bill"] = bytesOf(printed).size() / 1024.0 / bills;
  state.counters["kb_per_bill_lines"] = bytesOf(reference).size() / 1024.0 / bills;
}

}  // namespace

// The arguments are the bill count and the layout index, four runs in all. Each iteration is one
// pair of timings, so seven iterations give seven pairs.
BENCHMARK(BM_EscpFile)
    ->ArgsProduct({{300, 1000}, {0, 1}})
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PdfFile)->ArgsProduct({{1000}, {0, 1}})->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  return nvbench::OffscreenMain(argc, argv);
}
