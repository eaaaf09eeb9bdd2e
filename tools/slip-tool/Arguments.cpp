#include "Arguments.h"

#include "rtl/Exceptions.h"

#include <optional>
#include <vector>

namespace {

using Mode = Arguments::Mode;

constexpr unsigned Bit(Mode m) {
  return 1u << unsigned(m);
}
constexpr unsigned kAllModes = Bit(Mode::BarCodes) | Bit(Mode::Remittance) | Bit(Mode::Return);

// One option. `value` names its value in the usage (null: a switch); `mode` is the mode the
// option selects, if any; `modes` the modes it may be given in.
struct Option {
  const char* name;
  const char* value;
  const char* help;
  std::optional<Mode> mode;
  unsigned modes;
  void (*apply)(Arguments& a, const QString& value);
};

const Option kOptions[] = {
    {"--png", "PASTA", "grava a imagem das barras de cada título em PASTA", std::nullopt,
     Bit(Mode::BarCodes), [](Arguments& a, const QString& v) { a.pngDir = v; }},
    {"--pdf", "PASTA", "grava o boleto de cada título em PDF em PASTA", std::nullopt,
     Bit(Mode::BarCodes), [](Arguments& a, const QString& v) { a.pdfDir = v; }},
    {"--ficha", "PASTA", "grava a ficha de compensação de cada título em PNG em PASTA",
     std::nullopt, Bit(Mode::BarCodes), [](Arguments& a, const QString& v) { a.fichaDir = v; }},
    {"--remessa", "ARQUIVO", "grava o arquivo remessa dos títulos em ARQUIVO", Mode::Remittance,
     Bit(Mode::Remittance), [](Arguments& a, const QString& v) { a.file = v; }},
    {"--batch", "chave=valor",
     "NumeroArquivo, DataArquivo (aaaa-mm-dd[Thh:mm:ss]), LayoutArquivo ou TipoMovimento",
     std::nullopt, Bit(Mode::Remittance),
     [](Arguments& a, const QString& v) { a.batch.append(v); }},
    {"--retorno", "ARQUIVO", "lê o arquivo retorno e escreve o lote e seus títulos em JSON",
     Mode::Return, Bit(Mode::Return), [](Arguments& a, const QString& v) { a.file = v; }},
    {"--help", nullptr, "mostra este uso", std::nullopt, kAllModes,
     [](Arguments& a, const QString&) { a.help = true; }},
};

const Option* FindOption(const QString& name) {
  for (const Option& o : kOptions)
    if (name == QLatin1String(o.name)) return &o;
  return nullptr;
}

}  // namespace

Arguments ReadArguments(const QStringList& args) {
  Arguments a;
  bool modeGiven = false;
  std::vector<const Option*> given;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& arg = args[i];
    if (!arg.startsWith(QLatin1String("--"))) {
      if (!a.titles.isEmpty()) throw Exception(QStringLiteral("argumento inesperado: %1").arg(arg));
      a.titles = arg;
      continue;
    }
    const Option* o = FindOption(arg);
    if (!o) throw Exception(QStringLiteral("opção desconhecida: %1").arg(arg));
    QString value;
    if (o->value) {
      if (i + 1 >= args.size())
        throw Exception(QStringLiteral("%1 espera %2").arg(arg, QLatin1String(o->value)));
      value = args[++i];
    }
    if (o->mode) {
      if (modeGiven && a.mode != *o->mode)
        throw Exception(QStringLiteral("--remessa e --retorno não vão juntos"));
      if (modeGiven) throw Exception(QStringLiteral("%1 dado duas vezes").arg(arg));
      a.mode = *o->mode;
      modeGiven = true;
    }
    o->apply(a, value);
    given.push_back(o);
  }
  if (a.help) return a;
  for (const Option* o : given) {
    if (!(o->modes & Bit(a.mode)))
      throw Exception(QStringLiteral("%1 não vale neste modo").arg(QLatin1String(o->name)));
  }
  if (a.mode == Mode::Return && !a.titles.isEmpty())
    throw Exception(QStringLiteral("argumento inesperado: %1").arg(a.titles));
  if (a.mode != Mode::Return && a.titles.isEmpty())
    throw Exception(QStringLiteral("faltam os títulos (arquivo JSON)"));
  return a;
}

QString Usage() {
  QString usage = QStringLiteral(
      "uso: slip-tool [--png PASTA] [--pdf PASTA] [--ficha PASTA] TITULOS.json\n"
      "     slip-tool --remessa ARQUIVO [--batch chave=valor]... TITULOS.json\n"
      "     slip-tool --retorno ARQUIVO\n"
      "opções (em qualquer ordem):\n");
  for (const Option& o : kOptions) {
    QString name = QLatin1String(o.name);
    if (o.value) name += QLatin1Char(' ') + QLatin1String(o.value);
    usage += QStringLiteral("  %1  %2\n").arg(name, -22).arg(QString::fromUtf8(o.help));
  }
  return usage;
}
