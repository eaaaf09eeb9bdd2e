// slip-tool [--png DIR] TITLES.json: per title, tab-separated, the bank code, the nosso-número
// digit, the free field, the 44-digit bar code and the typeable line; a title that fails prints
// its message instead. --png DIR also writes each bar picture; --pdf DIR each slip as a PDF and
// --ficha DIR its compensation picture (WriteSlips.h), their paths added to the title's line.
//
// --remessa FILE [--batch key=value]... TITLES.json writes the remittance through the batch;
// --batch sets NumeroArquivo, DataArquivo (yyyy-mm-dd or yyyy-mm-ddThh:mm:ss), LayoutArquivo
// and TipoMovimento (member names). --retorno FILE prints the batch and its titles as JSON.
// A run whose standard output cannot be written fails (1), whatever its mode.

#include "Modes.h"

#include "ReadTitlesJson.h"
#include "WriteSlips.h"
#include "bankslip/BankRegistry.h"
#include "bankslip/LinhasRetorno.h"
#include "bankslip/fvlCobCodBar.h"
#include "bankslip/fvlCobranca.h"
#include "bankslip/fvlCobrancaBatch.h"
#include "rtl/Exceptions.h"
#include "rtl/FailureReason.h"
#include "rtl/Format.h"
#include "rtl/NativeFileName.h"
#include "rtl/OutputFile.h"

#include <QDateTime>
#include <QDir>
#include <QImage>

#include <cstdio>

namespace {

void SetBatchProperty(TfvlCobranca& c, const QString& pair) {
  const qsizetype equals = pair.indexOf(QLatin1Char('='));
  if (equals <= 0) throw Exception(QStringLiteral("--batch espera chave=valor: %1").arg(pair));
  const QString key = pair.left(equals);
  const QString value = pair.mid(equals + 1);
  const auto invalid = [&] {
    return Exception(QStringLiteral("valor inválido para %1: \"%2\"").arg(key, value));
  };
  if (key == QLatin1String("NumeroArquivo")) {
    if (!TryStrToInt(value, c.NumeroArquivo)) throw invalid();
  } else if (key == QLatin1String("DataArquivo")) {
    const QDateTime dt = QDateTime::fromString(value, Qt::ISODate);
    const QDate d = QDate::fromString(value, Qt::ISODate);
    if (dt.isValid() && value.contains(QLatin1Char('T')))
      c.DataArquivo = TDateTime::FromQDateTime(dt);
    else if (d.isValid())
      c.DataArquivo = TDateTime::FromQDate(d);
    else
      throw invalid();
  } else if (key == QLatin1String("LayoutArquivo")) {
    if (!bankslip::EnumFromName(value, c.LayoutArquivo)) throw invalid();
  } else if (key == QLatin1String("TipoMovimento")) {
    if (!bankslip::EnumFromName(value, c.TipoMovimento)) throw invalid();
  } else {
    throw Exception(QStringLiteral("propriedade do lote desconhecida: %1").arg(key));
  }
}

// The batch of a run, left to the end of the process: freeing its titles one by one (100,000
// of them in a large file) would cost a tenth of the run, and the system takes the memory back
// whole. It stays reachable, so leak checkers do not report it.
TfvlCobranca& RunBatch() {
  static TfvlCobranca* const batch = new TfvlCobranca;
  return *batch;
}

}  // namespace

int RunBarCodes(const Arguments& a) {
  std::vector<TitleEntry> titles = ReadTitlesJson(a.titles);
  if (!a.pngDir.isEmpty()) MakeFolder(a.pngDir);
  const bool slips = !a.pdfDir.isEmpty() || !a.fichaDir.isEmpty();
  if (slips) PrepareSlips(a);
  bool failed = false;
  for (size_t i = 0; i < titles.size(); ++i) {
    TfvlTitulo& title = *titles[i].title;
    QString line;
    try {
      if (!titles[i].error.isEmpty()) throw Exception(titles[i].error);
      const auto code = title.CodigoBarra();
      line = QStringList{title.Cedente.ContaBancaria->Banco.Codigo(), title.DigitoNossoNumero(),
                         code->Codigo.mid(19), code->Codigo, code->LinhaDigitavel()}
                 .join(QLatin1Char('\t'));
      if (!a.pngDir.isEmpty()) {
        const QString png = QDir(a.pngDir).filePath(QStringLiteral("titulo-%1.png").arg(i + 1));
        SavePicture(code->Imagem(), png);
      }
      if (slips) line += QLatin1Char('\t') + WriteSlips(title, i + 1, a).join('\t');
    } catch (const Exception& e) {
      failed = true;
      line = title.Cedente.ContaBancaria->Banco.Codigo() + QStringLiteral("\terro: ") + e.Message;
    }
    // The files' names as the system has them, a name that is no UTF-8 included.
    std::fputs(NativeFileName(line).append('\n').constData(), stdout);
  }
  return failed ? 1 : 0;
}

int RunRemittance(const Arguments& a) {
  // Written over its own titles, the run would lose them for good.
  if (IsSameOrdinaryFile(a.file, a.titles))
    throwWriteFailure(a.file, QStringLiteral("é o próprio arquivo de títulos lido"));
  TfvlCobranca& c = RunBatch();
  c.NomeArquivo = a.file;
  for (const QString& pair : a.batch)
    SetBatchProperty(c, pair);
  std::vector<TitleEntry> titles = ReadTitlesJson(a.titles);
  c.Titulos().Reserve(int(titles.size()));
  for (size_t i = 0; i < titles.size(); ++i) {
    if (!titles[i].error.isEmpty())
      throw Exception(QStringLiteral("título %1: %2").arg(i + 1).arg(titles[i].error));
    c.Titulos().Insert(c.Titulos().Count(), std::move(titles[i].title));
  }
  if (!c.GerarRemessa())
    throw Exception(QStringLiteral("o banco não gera arquivo remessa; nada foi gravado"));
  return 0;
}

// Why the batch read no return from a file whose layout it took: the file has no title lines,
// or its bank reads none (every reader there is returns True or raises).
QString ReturnNotRead(const QString& file, TLayoutArquivo layout) {
  const auto linhas = bankslip::LinhasRetorno::DoArquivo(file);
  static const char* const kPoucasLinhas[] = {"está vazio", "tem só o cabeçalho",
                                              "tem só o cabeçalho e o trailer"};
  if (linhas.Count() < 3)
    return QStringLiteral("o retorno %1 não tem títulos: %2")
        .arg(file, QString::fromUtf8(kPoucasLinhas[linhas.Count()]));
  const QString& cabecalho = linhas[0];
  const QString codigo =
      layout == TLayoutArquivo::laCNAB240 ? cabecalho.left(3) : cabecalho.mid(76, 3);
  bankslip::BankCall call;
  const QString banco = bankslip::TryDispatchBank(codigo, QStringLiteral("GetNomeBanco"), call)
                            ? QStringLiteral("%1 - %2").arg(codigo, call.Texto)
                            : codigo;
  return QStringLiteral(
             "o retorno %1 não foi lido: o processamento de arquivo retorno não está "
             "disponível para o banco %2")
      .arg(file, banco);
}

int RunReturn(const Arguments& a) {
  TfvlCobranca& c = RunBatch();
  c.NomeArquivo = a.file;
  if (!c.LerRetorno()) throw Exception(ReturnNotRead(c.NomeArquivo, c.LayoutArquivo));
  WriteReturnJson(c, stdout);
  return 0;
}
