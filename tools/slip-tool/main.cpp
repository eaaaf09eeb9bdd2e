// slip-tool [--png DIR] TITLES.json
//
// Reads an array of titles, each an object whose keys are the title's property paths
// ("Cedente.ContaBancaria.Banco.Codigo": "341", "NossoNumero": "123", "ValorDocumento": "123.45",
// "DataVencimento": "2026-12-20"), and prints per title, tab-separated: bank code, nosso-número
// digit, free field, the 44-digit bar code and the typeable line. A title that fails prints its
// message instead and the tool exits with 1 at the end. --png DIR also writes each bar picture.

#include "cobranca.h"

#include "bankslip/BankslipLoad.h"
#include "bankslip/fvlCobCodBar.h"
#include "bankslip/fvlCobranca.h"
#include "bankslip/fvlPropriedades.h"
#include "rtl/Exceptions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <cstdio>

namespace {

QString ComoTexto(const QJsonValue& valor) {
  if (valor.isString()) return valor.toString();
  if (valor.isBool()) return valor.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  if (valor.isDouble()) return valor.toVariant().toString();  // shortest form: 123.45
  if (valor.isNull()) return {};
  throw Exception(QStringLiteral("valor que não é texto, número nem booleano"));
}

int Uso() {
  std::fputs(
      "uso: slip-tool [--png PASTA] TITULOS.json\n"
      "     slip-tool --remessa ARQUIVO [--batch chave=valor]... TITULOS.json\n"
      "     slip-tool --retorno ARQUIVO\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  if (ArquivoDeCobranca(args)) return ExecutarArquivoDeCobranca(args);
  QString pastaPng;
  if (args.size() >= 2 && args.first() == QLatin1String("--png")) {
    pastaPng = args.at(1);
    args = args.mid(2);
  }
  if (args.size() != 1) return Uso();

  QFile arquivo(args.first());
  if (!arquivo.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "slip-tool: não foi possível abrir %s\n", qPrintable(args.first()));
    return 2;
  }
  QJsonParseError erro;
  const QJsonDocument documento = QJsonDocument::fromJson(arquivo.readAll(), &erro);
  if (erro.error != QJsonParseError::NoError || !documento.isArray()) {
    std::fprintf(stderr, "slip-tool: %s não é um array JSON de títulos: %s\n",
                 qPrintable(args.first()), qPrintable(erro.errorString()));
    return 2;
  }
  if (!pastaPng.isEmpty() && !QDir().mkpath(pastaPng)) {
    std::fprintf(stderr, "slip-tool: não foi possível criar a pasta %s\n", qPrintable(pastaPng));
    return 2;
  }

  bankslip::BankslipLoad();
  QTextStream saida(stdout);
  bool falhou = false;
  const QJsonArray titulos = documento.array();
  for (qsizetype i = 0; i < titulos.size(); ++i) {
    TfvlTitulo titulo;
    QString linha;
    try {
      if (!titulos[i].isObject()) throw Exception(QStringLiteral("o título não é um objeto JSON"));
      const QJsonObject objeto = titulos[i].toObject();
      for (auto it = objeto.begin(); it != objeto.end(); ++it) {
        QString valor;
        try {
          valor = ComoTexto(it.value());
        } catch (const Exception& e) {
          throw Exception(QStringLiteral("%1: %2").arg(it.key(), e.Message));
        }
        bankslip::SetPropriedadeTitulo(titulo, it.key(), valor);
      }
      const auto codigo = titulo.CodigoBarra();
      linha = QStringList{titulo.Cedente.ContaBancaria.Banco.Codigo(), titulo.DigitoNossoNumero(),
                          codigo->Codigo.mid(19), codigo->Codigo, codigo->LinhaDigitavel()}
                  .join(QLatin1Char('\t'));
      if (!pastaPng.isEmpty()) {
        const QString png = QDir(pastaPng).filePath(QStringLiteral("titulo-%1.png").arg(i + 1));
        if (!codigo->Imagem().save(png))
          throw Exception(QStringLiteral("não foi possível gravar %1").arg(png));
      }
    } catch (const Exception& e) {
      falhou = true;
      linha = titulo.Cedente.ContaBancaria.Banco.Codigo() + QStringLiteral("\terro: ") + e.Message;
    }
    saida << linha << '\n';
  }
  saida.flush();
  return falhou ? 1 : 0;
}
