#include "Argumentos.h"

#include "rtl/Exceptions.h"

#include <optional>
#include <vector>

namespace {

using Modo = Argumentos::Modo;

constexpr unsigned Bit(Modo m) {
  return 1u << unsigned(m);
}
constexpr unsigned kTodos = Bit(Modo::Codigos) | Bit(Modo::Remessa) | Bit(Modo::Retorno);

// One option. `valor` names its value in the usage (null: a switch); `modo` is the mode the
// option selects, if any; `modos` the modes it may be given in.
struct Opcao {
  const char* nome;
  const char* valor;
  const char* ajuda;
  std::optional<Modo> modo;
  unsigned modos;
  void (*aplicar)(Argumentos& a, const QString& valor);
};

const Opcao kOpcoes[] = {
    {"--png", "PASTA", "grava a imagem das barras de cada título em PASTA", std::nullopt,
     Bit(Modo::Codigos), [](Argumentos& a, const QString& v) { a.pastaPng = v; }},
    {"--pdf", "PASTA", "grava o boleto de cada título em PDF em PASTA", std::nullopt,
     Bit(Modo::Codigos), [](Argumentos& a, const QString& v) { a.pastaPdf = v; }},
    {"--ficha", "PASTA", "grava a ficha de compensação de cada título em PNG em PASTA",
     std::nullopt, Bit(Modo::Codigos), [](Argumentos& a, const QString& v) { a.pastaFicha = v; }},
    {"--remessa", "ARQUIVO", "grava o arquivo remessa dos títulos em ARQUIVO", Modo::Remessa,
     Bit(Modo::Remessa), [](Argumentos& a, const QString& v) { a.arquivo = v; }},
    {"--batch", "chave=valor",
     "NumeroArquivo, DataArquivo (aaaa-mm-dd[Thh:mm:ss]), LayoutArquivo ou TipoMovimento",
     std::nullopt, Bit(Modo::Remessa), [](Argumentos& a, const QString& v) { a.lote.append(v); }},
    {"--retorno", "ARQUIVO", "lê o arquivo retorno e escreve o lote e seus títulos em JSON",
     Modo::Retorno, Bit(Modo::Retorno), [](Argumentos& a, const QString& v) { a.arquivo = v; }},
    {"--help", nullptr, "mostra este uso", std::nullopt, kTodos,
     [](Argumentos& a, const QString&) { a.ajuda = true; }},
};

const Opcao* Achar(const QString& nome) {
  for (const Opcao& o : kOpcoes)
    if (nome == QLatin1String(o.nome)) return &o;
  return nullptr;
}

}  // namespace

Argumentos LerArgumentos(const QStringList& args) {
  Argumentos a;
  bool modoDado = false;
  std::vector<const Opcao*> dadas;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& arg = args[i];
    if (!arg.startsWith(QLatin1String("--"))) {
      if (!a.titulos.isEmpty())
        throw Exception(QStringLiteral("argumento inesperado: %1").arg(arg));
      a.titulos = arg;
      continue;
    }
    const Opcao* o = Achar(arg);
    if (!o) throw Exception(QStringLiteral("opção desconhecida: %1").arg(arg));
    QString valor;
    if (o->valor) {
      if (i + 1 >= args.size())
        throw Exception(QStringLiteral("%1 espera %2").arg(arg, QLatin1String(o->valor)));
      valor = args[++i];
    }
    if (o->modo) {
      if (modoDado && a.modo != *o->modo)
        throw Exception(QStringLiteral("--remessa e --retorno não vão juntos"));
      if (modoDado) throw Exception(QStringLiteral("%1 dado duas vezes").arg(arg));
      a.modo = *o->modo;
      modoDado = true;
    }
    o->aplicar(a, valor);
    dadas.push_back(o);
  }
  if (a.ajuda) return a;
  for (const Opcao* o : dadas) {
    if (!(o->modos & Bit(a.modo)))
      throw Exception(QStringLiteral("%1 não vale neste modo").arg(QLatin1String(o->nome)));
  }
  if (a.modo == Modo::Retorno && !a.titulos.isEmpty())
    throw Exception(QStringLiteral("argumento inesperado: %1").arg(a.titulos));
  if (a.modo != Modo::Retorno && a.titulos.isEmpty())
    throw Exception(QStringLiteral("faltam os títulos (arquivo JSON)"));
  return a;
}

QString Uso() {
  QString uso = QStringLiteral(
      "uso: slip-tool [--png PASTA] [--pdf PASTA] [--ficha PASTA] TITULOS.json\n"
      "     slip-tool --remessa ARQUIVO [--batch chave=valor]... TITULOS.json\n"
      "     slip-tool --retorno ARQUIVO\n"
      "opções (em qualquer ordem):\n");
  for (const Opcao& o : kOpcoes) {
    QString nome = QLatin1String(o.nome);
    if (o.valor) nome += QLatin1Char(' ') + QLatin1String(o.valor);
    uso += QStringLiteral("  %1  %2\n").arg(nome, -22).arg(QString::fromUtf8(o.ajuda));
  }
  return uso;
}
