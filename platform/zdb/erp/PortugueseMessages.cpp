// The server's messages in Brazilian Portuguese, as an Oracle server set to that language words
// them. The engine raises them in English; only what the user is shown is translated.
#include <QRegularExpression>

#include "ServerErrors.h"
#include "zdb/Erp.h"

namespace zdb::erp {

namespace {

// The internal errors' arguments that a user meets: the database files' own troubles, and a
// call with the wrong number of arguments. Patterns; a captured name is kept.
struct Argument {
  const char* english;
  const char* portuguese;
};
constexpr Argument kArguments[] = {
    {"file is not a database", "o arquivo não é um banco de dados"},
    {"database disk image is malformed", "o arquivo do banco de dados está danificado"},
    {"unable to open database file", "não foi possível abrir o arquivo do banco de dados"},
    {"attempt to write a readonly database",
     "tentativa de gravar em um banco de dados somente leitura"},
    {"disk I/O error", "erro de leitura ou gravação no disco"},
    {"database or disk is full", "o banco de dados ou o disco está cheio"},
    {"database is locked", "o banco de dados está bloqueado"},
    {"wrong number of arguments to function (\\w+)\\(\\)",
     "número inválido de argumentos para a função %1"},
    // What SQLite refuses in a statement and the server has no code for.
    {"frame (?:starting|ending) offset must be a non-negative (?:integer|number)",
     "o deslocamento da janela deve ser um número não negativo"},
    {"\\w+ GROUP BY term out of range - should be between 1 and \\d+",
     "o número de coluna do GROUP BY está fora da faixa"},
    {"no such window: (\\w+)", "a janela %1 não existe"},
    {"(\\w+)\\(\\) may not be used as a window function",
     "a função %1 não pode ser usada como função de janela"},
    {"HAVING clause on a non-aggregate query", "cláusula HAVING em uma consulta sem agrupamento"},
    {"a NATURAL join may not have an ON or USING clause",
     "uma junção NATURAL não pode ter cláusula ON ou USING"},
    {"too many references to \"(\\w+)\": max \\d+", "referências demais a %1"},
    {"too many FROM clause terms, max: \\d+", "tabelas demais na cláusula FROM"},
    {"RANGE with offset PRECEDING/FOLLOWING requires one ORDER BY expression",
     "RANGE com deslocamento exige uma única expressão no ORDER BY"},
    {"FILTER clause may only be used with aggregate window functions",
     "a cláusula FILTER só pode ser usada com funções de agregação"},
    // A window frame SQLite cannot run (it begins after where it ends).
    {"unsupported frame \\w+", "intervalo de janela não suportado"},
    {"no tables specified", "nenhuma tabela especificada"},
    {"hex literal too big: .*", "literal hexadecimal grande demais"},
    {"ON clause references tables to its right",
     "a cláusula ON faz referência a tabelas à sua direita"},
};

// A detail that only names objects ("(ZELTA.CLAUSULA_IN)", a long one cut with an ellipsis)
// is shown; one in the engine's own words ("(near \")\": syntax error)") stays in the technical
// message only.
QString shownDetail(const QString& detail) {
  static const QRegularExpression names(
      QStringLiteral("^\\s*\\(\\s*[\\w$#.\"]+(\\s*,\\s*[\\w$#.\"]+)*\u2026?\\s*\\)\\s*$"));
  return detail.trimmed().isEmpty() || names.match(detail).hasMatch() ? detail : QString();
}

QString shownArgument(const QString& detail) {
  static const QRegularExpression bracketed(QStringLiteral("^\\s*\\[(.*)\\]\\s*$"),
                                            QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpressionMatch m = bracketed.match(detail);
  if (!m.hasMatch()) return {};
  for (const Argument& a : kArguments) {
    const QRegularExpression english(
        QRegularExpression::anchoredPattern(QString::fromUtf8(a.english)),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch known = english.match(m.captured(1));
    if (!known.hasMatch()) continue;
    QString text = QString::fromUtf8(a.portuguese);
    if (known.lastCapturedIndex() >= 1) text = text.arg(known.captured(1).toUpper());
    return QStringLiteral(" [%1]").arg(text);
  }
  return {};
}

// A number captured from a message is written with the decimal comma; a name ("ZELTA_VEN.UK",
// "main.db") stays as it is.
QString withDecimalComma(QString captured) {
  static const QRegularExpression number(QStringLiteral("^[-+]?[0-9]*\\.?[0-9]+$"));
  if (number.match(captured).hasMatch()) captured.replace(u'.', u',');
  return captured;
}

}  // namespace

QString inPortuguese(const QString& message) {
  static const QRegularExpression ora(QStringLiteral("ORA-(\\d{5}): "));
  const QRegularExpressionMatch m = ora.match(message);
  if (!m.hasMatch()) return message;
  const int code = m.captured(1).toInt();
  QString rest = message.mid(m.capturedEnd());
  // The object a message is about comes first ("\"NOME\": invalid identifier"), in every
  // language the server speaks.
  static const QRegularExpression subject(QStringLiteral("^\"[^\"\\r\\n]*\": "));
  const QString named = subject.match(rest).captured(0);
  rest = rest.mid(named.size());
  for (const ServerErrorText& t : serverErrorTexts()) {
    if (t.code != code || !t.portuguese) continue;
    // Anchored: a server text of its own under the same code stays as it is.
    const QString english = t.pattern ? QString::fromUtf8(t.pattern)
                                      : QRegularExpression::escape(QString::fromUtf8(t.english));
    const QRegularExpression sentence(QStringLiteral("^") + english,
                                      QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch f = sentence.match(rest);
    if (!f.hasMatch()) continue;
    const QString detail = rest.mid(f.capturedEnd());
    QString text = QString::fromUtf8(t.portuguese);
    if (f.lastCapturedIndex() == 3)  // a column and two lengths
      text = text.arg(f.captured(1), f.captured(2), f.captured(3));
    else if (text.contains(QLatin1String("%1")))
      text = text.arg(withDecimalComma(f.captured(1)));
    if (code == 600) {
      // Its arguments are the engine's words: shown only where they are known.
      const QString argument = shownArgument(detail);
      text = argument.isEmpty() ? QStringLiteral("código de erro interno") : text + argument;
    } else {
      text += shownDetail(detail);
    }
    return message.left(m.capturedEnd()) + named + text;
  }
  return message;
}

}  // namespace zdb::erp
