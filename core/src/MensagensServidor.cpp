#include "core/MensagensServidor.h"

#include <QRegularExpression>

namespace {

struct Texto {
  int codigo;
  const char* ingles;     // the English sentence, a pattern (what follows it is detail)
  const char* portugues;  // the same in Portuguese
};

// The errors the engine raises, in its words and in the server's Portuguese.
constexpr Texto kTextos[] = {
    {1, "unique constraint[^\\r\\n]*?violated", "restrição exclusiva violada"},
    {54, "resource busy", "o recurso está ocupado"},
    {900, "invalid SQL statement", "instrução SQL inválida"},
    {904, "invalid identifier", "identificador inválido"},
    {933, "SQL command not properly ended", "o comando SQL não foi encerrado adequadamente"},
    {936, "missing expression", "expressão ausente"},
    {942, "table or view does not exist", "a tabela ou view não existe"},
    {1008, "not all variables bound", "nem todas as variáveis são limitadas"},
    {1036, "illegal variable name/number", "nome/número ilegal de variável"},
    {1400, "cannot insert NULL( into)?", "não é possível inserir NULL"},
    {1403, "no data found", "dados não encontrados"},
    {1422, "exact fetch returns more than requested number of rows",
     "a extração exata retorna mais do que o número solicitado de linhas"},
    {1476, "divisor is equal to zero", "o divisor é igual a zero"},
    {1722, "invalid number", "número inválido"},
    {1843, "not a valid month", "mês inválido"},
    {1847, "day of month must be between 1 and last day of month",
     "o dia do mês deve estar entre 1 e o último dia do mês"},
    {1858, "a non-numeric character was found where a numeric was expected",
     "foi encontrado um caractere não numérico onde era esperado um numérico"},
    {1861, "literal does not match format string", "o literal não corresponde à string de formato"},
    {1924, "role[^\\r\\n]*?not granted or does not exist",
     "a atribuição não foi concedida ou não existe"},
    {1979, "missing or invalid password for role", "senha ausente ou inválida para a atribuição"},
    {2289, "sequence does not exist", "a sequência não existe"},
    {2291, "integrity constraint[^\\r\\n]*?violated( - parent key not found)?",
     "restrição de integridade violada - chave mãe não localizada"},
    {2292, "integrity constraint[^\\r\\n]*?violated( - child record found)?",
     "restrição de integridade violada - registro filho localizado"},
    {3114, "not connected to ORACLE", "não conectado ao ORACLE"},
};

}  // namespace

QString MensagemServidorEmPortugues(const QString& mensagem) {
  static const QRegularExpression ora(QStringLiteral("ORA-(\\d{5}): "));
  const QRegularExpressionMatch m = ora.match(mensagem);
  if (!m.hasMatch()) return mensagem;
  const int codigo = m.captured(1).toInt();
  for (const Texto& t : kTextos) {
    if (t.codigo != codigo) continue;
    // Anchored: a server text of its own under the same code stays as it is.
    const QRegularExpression frase(QStringLiteral("^") + QString::fromUtf8(t.ingles),
                                   QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch f = frase.match(mensagem.mid(m.capturedEnd()));
    if (!f.hasMatch()) return mensagem;
    return mensagem.left(m.capturedEnd()) + QString::fromUtf8(t.portugues) +
           mensagem.mid(m.capturedEnd() + f.capturedEnd());
  }
  return mensagem;
}
