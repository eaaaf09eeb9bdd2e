// slip-tool --remessa FILE [--batch key=value]... TITLES.json
// slip-tool --retorno FILE
//
// --remessa writes the remittance of the titles through the collection batch; --batch sets the
// batch's NumeroArquivo, DataArquivo (yyyy-mm-dd, or yyyy-mm-ddThh:mm:ss), LayoutArquivo and
// TipoMovimento (member names). --retorno reads a return file and prints the batch and its
// titles as JSON with the title property paths (dates yyyy-mm-dd, empty when not set; amounts
// with two decimals). Either exits with 1 and the message when the bank refuses or fails.

#include "cobranca.h"

#include "bankslip/BankslipLoad.h"
#include "bankslip/Cobranca.h"
#include "bankslip/fvlPropriedades.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <functional>

namespace {

using Leitura = std::function<QString(const TfvlTitulo&)>;

QString Data(TDateTime d) {
  return d.IsZero() ? QString() : FormatDateTime(QStringLiteral("yyyy-mm-dd"), d);
}

QString Valor(Currency v) {
  const int64_t c = v.ToCents();
  const int64_t a = c < 0 ? -c : c;
  return QStringLiteral("%1%2.%3")
      .arg(c < 0 ? QStringLiteral("-") : QString())
      .arg(a / 100)
      .arg(a % 100, 2, 10, QLatin1Char('0'));
}

// What the return readers fill, by property path.
const std::vector<std::pair<const char*, Leitura>>& Campos() {
  static const std::vector<std::pair<const char*, Leitura>> campos = {
      {"TipoOcorrencia", [](const TfvlTitulo& t) { return bankslip::EnumName(t.TipoOcorrencia); }},
      {"MotivoRejeicaoComando", [](const TfvlTitulo& t) { return t.MotivoRejeicaoComando; }},
      {"SeuNumero", [](const TfvlTitulo& t) { return t.SeuNumero; }},
      {"NossoNumero", [](const TfvlTitulo& t) { return t.NossoNumero; }},
      {"Carteira", [](const TfvlTitulo& t) { return t.Carteira; }},
      {"EspecieDocumento",
       [](const TfvlTitulo& t) { return bankslip::EnumName(t.EspecieDocumento); }},
      {"DataVencimento", [](const TfvlTitulo& t) { return Data(t.DataVencimento); }},
      {"DataCredito", [](const TfvlTitulo& t) { return Data(t.DataCredito); }},
      {"ValorDocumento", [](const TfvlTitulo& t) { return Valor(t.ValorDocumento); }},
      {"ValorDespesaCobranca", [](const TfvlTitulo& t) { return Valor(t.ValorDespesaCobranca); }},
      {"ValorAbatimento", [](const TfvlTitulo& t) { return Valor(t.ValorAbatimento); }},
      {"ValorDesconto", [](const TfvlTitulo& t) { return Valor(t.ValorDesconto); }},
      {"ValorMoraJuros", [](const TfvlTitulo& t) { return Valor(t.ValorMoraJuros); }},
      {"ValorIOF", [](const TfvlTitulo& t) { return Valor(t.ValorIOF); }},
      {"ValorOutrasDespesas", [](const TfvlTitulo& t) { return Valor(t.ValorOutrasDespesas); }},
      {"ValorOutrosCreditos", [](const TfvlTitulo& t) { return Valor(t.ValorOutrosCreditos); }},
      {"Cedente.TipoInscricao",
       [](const TfvlTitulo& t) { return bankslip::EnumName(t.Cedente.TipoInscricao); }},
      {"Cedente.NumeroCPFCGC", [](const TfvlTitulo& t) { return t.Cedente.NumeroCPFCGC; }},
      {"Cedente.Nome", [](const TfvlTitulo& t) { return t.Cedente.Nome; }},
      {"Cedente.CodigoCedente", [](const TfvlTitulo& t) { return t.Cedente.CodigoCedente; }},
      {"Cedente.DigitoCodigoCedente",
       [](const TfvlTitulo& t) { return t.Cedente.DigitoCodigoCedente; }},
      {"Cedente.ContaBancaria.Banco.Codigo",
       [](const TfvlTitulo& t) { return t.Cedente.ContaBancaria.Banco.Codigo(); }},
      {"Cedente.ContaBancaria.CodigoAgencia",
       [](const TfvlTitulo& t) { return t.Cedente.ContaBancaria.CodigoAgencia; }},
      {"Cedente.ContaBancaria.DigitoAgencia",
       [](const TfvlTitulo& t) { return t.Cedente.ContaBancaria.DigitoAgencia; }},
      {"Cedente.ContaBancaria.NumeroConta",
       [](const TfvlTitulo& t) { return t.Cedente.ContaBancaria.NumeroConta; }},
      {"Cedente.ContaBancaria.DigitoConta",
       [](const TfvlTitulo& t) { return t.Cedente.ContaBancaria.DigitoConta; }},
      {"Sacado.TipoInscricao",
       [](const TfvlTitulo& t) { return bankslip::EnumName(t.Sacado.TipoInscricao); }},
      {"Sacado.NumeroCPFCGC", [](const TfvlTitulo& t) { return t.Sacado.NumeroCPFCGC; }},
      {"Sacado.Nome", [](const TfvlTitulo& t) { return t.Sacado.Nome; }},
  };
  return campos;
}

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

QString ComoTexto(const QJsonValue& valor) {
  if (valor.isString()) return valor.toString();
  if (valor.isBool()) return valor.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  if (valor.isDouble()) return valor.toVariant().toString();
  if (valor.isNull()) return {};
  throw Exception(QStringLiteral("valor que não é texto, número nem booleano"));
}

void LerTitulos(TfvlCobranca& c, const QString& arquivo) {
  QFile f(arquivo);
  if (!f.open(QIODevice::ReadOnly))
    throw Exception(QStringLiteral("não foi possível abrir %1").arg(arquivo));
  QJsonParseError erro;
  const QJsonDocument documento = QJsonDocument::fromJson(f.readAll(), &erro);
  if (erro.error != QJsonParseError::NoError || !documento.isArray())
    throw Exception(QStringLiteral("%1 não é um array JSON de títulos").arg(arquivo));
  const QJsonArray titulos = documento.array();
  for (qsizetype i = 0; i < titulos.size(); ++i) {
    if (!titulos[i].isObject())
      throw Exception(QStringLiteral("o título %1 não é um objeto JSON").arg(i + 1));
    TfvlTitulo t;
    const QJsonObject objeto = titulos[i].toObject();
    for (auto it = objeto.begin(); it != objeto.end(); ++it)
      bankslip::SetPropriedadeTitulo(t, it.key(), ComoTexto(it.value()));
    c.Titulos().Add(t);
  }
}

int Remessa(const QStringList& args) {
  TfvlCobranca c;
  QString titulos;
  for (qsizetype i = 0; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--remessa") && i + 1 < args.size()) {
      c.NomeArquivo = args[++i];
    } else if (args[i] == QLatin1String("--batch") && i + 1 < args.size()) {
      Lote(c, args[++i]);
    } else if (titulos.isEmpty() && !args[i].startsWith(QLatin1String("--"))) {
      titulos = args[i];
    } else {
      throw Exception(QStringLiteral("argumento inesperado: %1").arg(args[i]));
    }
  }
  if (titulos.isEmpty()) throw Exception(QStringLiteral("faltam os títulos (arquivo JSON)"));
  LerTitulos(c, titulos);
  if (!c.GerarRemessa())
    throw Exception(QStringLiteral("o banco não gera arquivo remessa; nada foi gravado"));
  return 0;
}

int Retorno(const QStringList& args) {
  if (args.size() != 2) throw Exception(QStringLiteral("uso: slip-tool --retorno ARQUIVO"));
  TfvlCobranca c;
  c.NomeArquivo = args[1];
  if (!c.LerRetorno())
    throw Exception(QStringLiteral("o retorno %1 não foi lido (sem dados ou banco sem leitor)")
                        .arg(c.NomeArquivo));
  QJsonArray titulos;
  for (int i = 0; i < c.Titulos().Count(); ++i) {
    QJsonObject objeto;
    for (const auto& [caminho, ler] : Campos())
      objeto.insert(QLatin1String(caminho), ler(c.Titulos()[i]));
    titulos.append(objeto);
  }
  QJsonObject lote;
  lote.insert(QLatin1String("NomeArquivo"), c.NomeArquivo);
  lote.insert(QLatin1String("NumeroArquivo"), c.NumeroArquivo);
  lote.insert(QLatin1String("DataArquivo"), Data(c.DataArquivo));
  lote.insert(QLatin1String("LayoutArquivo"), bankslip::EnumName(c.LayoutArquivo));
  lote.insert(QLatin1String("TipoMovimento"), bankslip::EnumName(c.TipoMovimento));
  lote.insert(QLatin1String("Titulos"), titulos);
  std::fputs(QJsonDocument(lote).toJson(QJsonDocument::Indented).constData(), stdout);
  return 0;
}

}  // namespace

bool ArquivoDeCobranca(const QStringList& args) {
  return args.contains(QLatin1String("--remessa")) || args.contains(QLatin1String("--retorno"));
}

int ExecutarArquivoDeCobranca(const QStringList& args) {
  bankslip::BankslipLoad();
  try {
    return args.contains(QLatin1String("--retorno")) ? Retorno(args) : Remessa(args);
  } catch (const Exception& e) {
    std::fprintf(stderr, "slip-tool: %s\n", qPrintable(e.Message));
    return 1;
  }
}
