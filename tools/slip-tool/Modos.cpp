// slip-tool [--png DIR] TITLES.json: per title, tab-separated, the bank code, the nosso-número
// digit, the free field, the 44-digit bar code and the typeable line; a title that fails prints
// its message instead. --png DIR also writes each bar picture; --pdf DIR each slip as a PDF and
// --ficha DIR its compensation picture (Boletos.h), their paths added to the title's line.
//
// --remessa FILE [--batch key=value]... TITLES.json writes the remittance through the batch;
// --batch sets NumeroArquivo, DataArquivo (yyyy-mm-dd or yyyy-mm-ddThh:mm:ss), LayoutArquivo
// and TipoMovimento (member names). --retorno FILE prints the batch and its titles as JSON.

#include "Modos.h"

#include "Boletos.h"
#include "TitulosJson.h"
#include "bankslip/fvlCobCodBar.h"
#include "bankslip/fvlCobranca.h"
#include "bankslip/fvlCobrancaBatch.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"

#include <QDateTime>
#include <QDir>
#include <QImage>

#include <cstdio>

namespace {

void Lote(TfvlCobranca& c, const QString& par) {
  const qsizetype igual = par.indexOf(QLatin1Char('='));
  if (igual <= 0) throw Exception(QStringLiteral("--batch espera chave=valor: %1").arg(par));
  const QString chave = par.left(igual);
  const QString valor = par.mid(igual + 1);
  const auto invalido = [&] {
    return Exception(QStringLiteral("valor inválido para %1: \"%2\"").arg(chave, valor));
  };
  if (chave == QLatin1String("NumeroArquivo")) {
    if (!TryStrToInt(valor, c.NumeroArquivo)) throw invalido();
  } else if (chave == QLatin1String("DataArquivo")) {
    const QDateTime dt = QDateTime::fromString(valor, Qt::ISODate);
    const QDate d = QDate::fromString(valor, Qt::ISODate);
    if (dt.isValid() && valor.contains(QLatin1Char('T')))
      c.DataArquivo = TDateTime::FromQDateTime(dt);
    else if (d.isValid())
      c.DataArquivo = TDateTime::FromQDate(d);
    else
      throw invalido();
  } else if (chave == QLatin1String("LayoutArquivo")) {
    if (!bankslip::EnumFromName(valor, c.LayoutArquivo)) throw invalido();
  } else if (chave == QLatin1String("TipoMovimento")) {
    if (!bankslip::EnumFromName(valor, c.TipoMovimento)) throw invalido();
  } else {
    throw Exception(QStringLiteral("propriedade do lote desconhecida: %1").arg(chave));
  }
}

// The batch of a run, left to the end of the process: freeing its titles one by one (100,000
// of them in a large file) would cost a tenth of the run, and the system takes the memory back
// whole. It stays reachable, so leak checkers do not report it.
TfvlCobranca& LoteDaExecucao() {
  static TfvlCobranca* const lote = new TfvlCobranca;
  return *lote;
}

}  // namespace

int Codigos(const Argumentos& a) {
  std::vector<TituloLido> titulos = LerTitulosJson(a.titulos);
  if (!a.pastaPng.isEmpty() && !QDir().mkpath(a.pastaPng))
    throw Exception(QStringLiteral("não foi possível criar a pasta %1").arg(a.pastaPng));
  const bool boletos = !a.pastaPdf.isEmpty() || !a.pastaFicha.isEmpty();
  if (boletos) PrepararBoletos(a);
  bool falhou = false;
  for (size_t i = 0; i < titulos.size(); ++i) {
    TfvlTitulo& titulo = *titulos[i].titulo;
    QString linha;
    try {
      if (!titulos[i].erro.isEmpty()) throw Exception(titulos[i].erro);
      const auto codigo = titulo.CodigoBarra();
      linha = QStringList{titulo.Cedente.ContaBancaria->Banco.Codigo(), titulo.DigitoNossoNumero(),
                          codigo->Codigo.mid(19), codigo->Codigo, codigo->LinhaDigitavel()}
                  .join(QLatin1Char('\t'));
      if (!a.pastaPng.isEmpty()) {
        const QString png = QDir(a.pastaPng).filePath(QStringLiteral("titulo-%1.png").arg(i + 1));
        if (!codigo->Imagem().save(png))
          throw Exception(QStringLiteral("não foi possível gravar %1").arg(png));
      }
      if (boletos) linha += QLatin1Char('\t') + GravarBoletos(titulo, i + 1, a).join('\t');
    } catch (const Exception& e) {
      falhou = true;
      linha = titulo.Cedente.ContaBancaria->Banco.Codigo() + QStringLiteral("\terro: ") + e.Message;
    }
    std::fputs(linha.toUtf8().append('\n').constData(), stdout);
  }
  return falhou ? 1 : 0;
}

int Remessa(const Argumentos& a) {
  TfvlCobranca& c = LoteDaExecucao();
  c.NomeArquivo = a.arquivo;
  for (const QString& par : a.lote)
    Lote(c, par);
  std::vector<TituloLido> titulos = LerTitulosJson(a.titulos);
  c.Titulos().Reserve(int(titulos.size()));
  for (size_t i = 0; i < titulos.size(); ++i) {
    if (!titulos[i].erro.isEmpty())
      throw Exception(QStringLiteral("título %1: %2").arg(i + 1).arg(titulos[i].erro));
    c.Titulos().Insert(c.Titulos().Count(), std::move(titulos[i].titulo));
  }
  if (!c.GerarRemessa())
    throw Exception(QStringLiteral("o banco não gera arquivo remessa; nada foi gravado"));
  return 0;
}

int Retorno(const Argumentos& a) {
  TfvlCobranca& c = LoteDaExecucao();
  c.NomeArquivo = a.arquivo;
  if (!c.LerRetorno())
    throw Exception(QStringLiteral("o retorno %1 não foi lido (sem dados ou banco sem leitor)")
                        .arg(c.NomeArquivo));
  EscreverRetornoJson(c, stdout);
  return 0;
}
