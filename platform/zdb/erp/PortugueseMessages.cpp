// The server's messages in Brazilian Portuguese, as an Oracle server set to that language words
// them. The engine raises them in English; only what the user is shown is translated.
#include <QRegularExpression>

#include "zdb/Erp.h"

namespace zdb::erp {

namespace {

struct Text {
  int code;
  const char* english;     // the English sentence, a pattern (what follows it is detail)
  const char* portuguese;  // the same in Portuguese; %1 takes the number the English one holds
};

constexpr Text kTexts[] = {
    {1, "unique constraint[^\\r\\n]*?violated", "restrição exclusiva violada"},
    {54, "resource busy", "o recurso está ocupado"},
    {600, "internal error code, arguments:", "código de erro interno, argumentos:"},
    {600, "script failed:", "código de erro interno"},
    {900, "invalid SQL statement", "instrução SQL inválida"},
    {900, "missing end of comment", "fim de comentário não encontrado"},
    {903, "invalid table name", "nome de tabela inválido"},
    {904, "invalid identifier", "identificador inválido"},
    {907, "missing left parenthesis", "parêntese esquerdo não encontrado"},
    {907, "missing right parenthesis", "parêntese direito não encontrado"},
    {909, "invalid number of arguments", "número inválido de argumentos"},
    {911, "invalid character", "caractere inválido"},
    {918, "column ambiguously defined", "coluna definida de maneira ambígua"},
    {932, "inconsistent datatypes", "tipos de dados inconsistentes"},
    {933, "SQL command not properly ended", "o comando SQL não foi encerrado adequadamente"},
    {936, "missing expression", "expressão ausente"},
    {938, "not enough arguments for function", "não há argumentos suficientes para a função"},
    {942, "table or view does not exist", "a tabela ou view não existe"},
    {975, "date \\+ date not allowed", "não é permitido data + data"},
    {955, "name is already used by an existing object",
     "o nome já está sendo usado por um objeto existente"},
    {1008, "not all variables bound", "nem todas as variáveis são limitadas"},
    // A statement cancelled by its time limit: nobody asked for it.
    {1013,
     "user requested cancel of current operation \\(the statement ran longer than ([0-9.]+) "
     "s\\)",
     "a instrução foi cancelada por ultrapassar o tempo limite de %1 s"},
    {1013, "user requested cancel of current operation",
     "o usuário solicitou o cancelamento da operação atual"},
    {1031, "insufficient privileges", "privilégios insuficientes"},
    {1036, "illegal variable name/number", "nome/número ilegal de variável"},
    {1400, "cannot insert NULL( into)?", "não é possível inserir NULL"},
    {1403, "no data found", "dados não encontrados"},
    {1422, "exact fetch returns more than requested number of rows",
     "a extração exata retorna mais do que o número solicitado de linhas"},
    {1426, "numeric overflow", "estouro numérico"},
    {1453, "a transaction is already in progress", "uma transação já está em andamento"},
    {1476, "divisor is equal to zero", "o divisor é igual a zero"},
    {1481, "invalid number format model", "modelo de formato de número inválido"},
    {1489, "result of string concatenation is too long",
     "o resultado da concatenação de strings é longo demais"},
    {1706, "user function result value was too large( \\(over \\d+ MB\\))?",
     "o valor do resultado da função do usuário é grande demais"},
    {1722, "invalid number", "número inválido"},
    {1756, "quoted string not properly terminated",
     "o string entre aspas não foi encerrado adequadamente"},
    {1830, "date format picture ends before converting entire input string",
     "a imagem do formato de data termina antes de converter toda a string de entrada"},
    {1840, "input value not long enough for date format",
     "o valor de entrada não é longo o suficiente para o formato de data"},
    {1841, "\\(full\\) year must be between -4713 and \\+9999, and not be 0",
     "o ano (completo) deve estar entre -4713 e +9999, e não deve ser 0"},
    {1843, "not a valid month", "mês inválido"},
    {1847, "day of month must be between 1 and last day of month",
     "o dia do mês deve estar entre 1 e o último dia do mês"},
    {1850, "hour must be between 0 and 23", "a hora deve estar entre 0 e 23"},
    {1851, "minutes must be between 0 and 59", "os minutos devem estar entre 0 e 59"},
    {1852, "seconds must be between 0 and 59", "os segundos devem estar entre 0 e 59"},
    {1858, "a non-numeric character was found where a numeric was expected",
     "foi encontrado um caractere não numérico onde era esperado um numérico"},
    {1861, "literal does not match format string", "o literal não corresponde à string de formato"},
    {1898, "too many precision specifiers", "especificadores de precisão em excesso"},
    {1924, "role[^\\r\\n]*?not granted or does not exist",
     "a atribuição não foi concedida ou não existe"},
    {1979, "missing or invalid password for role", "senha ausente ou inválida para a atribuição"},
    {2289, "sequence does not exist", "a sequência não existe"},
    {2291, "integrity constraint[^\\r\\n]*?violated( - parent key not found)?",
     "restrição de integridade violada - chave mãe não localizada"},
    {2292, "integrity constraint[^\\r\\n]*?violated( - child record found)?",
     "restrição de integridade violada - registro filho localizado"},
    {3001, "unimplemented feature", "recurso não implementado"},
    {3114, "not connected to ORACLE", "não conectado ao ORACLE"},
    // An interactive statement stopped by its memory limit.
    {4030,
     "out of process memory when trying to allocate \\d+ bytes \\(an interactive statement "
     "may use (\\d+) MB\\)",
     "memória de processo insuficiente: a instrução ultrapassou o limite de %1 MB"},
    {4030, "out of process memory", "memória de processo insuficiente"},
    {8004, "sequence[^\\r\\n]*?exceeds MAXVALUE( and cannot be instantiated)?",
     "a sequência excede o valor máximo e não pode ser instanciada"},
};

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
};

// A detail that only names objects ("(ZELTA.CLAUSULA_IN)") is shown; one in the engine's own
// words ("(near \")\": syntax error)") stays in the technical message only.
QString shownDetail(const QString& detail) {
  static const QRegularExpression names(
      QStringLiteral("^\\s*\\(\\s*[\\w$#.\"]+(\\s*,\\s*[\\w$#.\"]+)*\\s*\\)\\s*$"));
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
  for (const Text& t : kTexts) {
    if (t.code != code) continue;
    // Anchored: a server text of its own under the same code stays as it is.
    const QRegularExpression sentence(QStringLiteral("^") + QString::fromUtf8(t.english),
                                      QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch f = sentence.match(rest);
    if (!f.hasMatch()) continue;
    const QString detail = rest.mid(f.capturedEnd());
    QString text = QString::fromUtf8(t.portuguese);
    if (text.contains(QLatin1String("%1"))) text = text.arg(f.captured(1).replace(u'.', u','));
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
