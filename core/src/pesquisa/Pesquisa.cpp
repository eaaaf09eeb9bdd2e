/*
 * Edits SQL text for the search forms: it adds or replaces the condition and the order of a
 * statement and picks the colours of a result row. Two comment markers, MarcaWhere and
 * MarcaOrderBy, show where the managed parts begin, so a later call can replace what an earlier
 * one wrote. The lexer finds markers and clauses, which keeps look-alike text inside literals from
 * being taken for them. Some functions change a list of lines in place; others take one text and
 * return a new one.
 */
#include "core/Pesquisa.h"

#include "rtl/Format.h"
#include "zdb/SqlLexer.h"

namespace pesquisa {

namespace {

// Where the last marker stands as a comment of its own: the same text inside a literal (a
// typed criterion) or inside another comment is no marker. -1 when there is none.
qsizetype ultimaMarca(const QString& sql, const QString& marca) {
  const zdb::Lexed texto = zdb::lex(sql);
  // Walks the comments from the end, so the first match is the last marker in the text.
  for (auto it = texto.comments.rbegin(); it != texto.comments.rend(); ++it)
    if (QStringView(sql).mid(*it).startsWith(marca)) return *it;
  return -1;
}

int ultimaLinhaCom(const QStringList& linhas, const QString& marca) {
  const QString sql = linhas.join(u'\n');
  const qsizetype marcaEm = ultimaMarca(sql, marca);
  if (marcaEm < 0) return -1;
  qsizetype inicio = 0;
  for (int i = 0; i < linhas.size(); ++i) {
    // The added 1 is the line break put in by join. With entries of 4 and 2 characters, offset 5
    // is not below 5 but is below 8, so it belongs to entry 1. An entry holding several lines
    // still counts as one.
    inicio += linhas[i].size() + 1;
    if (marcaEm < inicio) return i;
  }
  return -1;
}

// Joins two texts so that a "--" comment ending the first cannot swallow the second.
QString junta(const QString& a, const QString& b) {
  if (zdb::lex(a).open == zdb::OpenEnd::LineComment) return a + QStringLiteral("\n") + b;
  return a + b;
}

// The direction of the next click: descending when `ordem` stands in the statement ascending.
QString ProximaDirecao(const QString& sql, const QString& ordem, Qt::CaseSensitivity cs) {
  return sql.contains(ordem + OrdemAsc, cs) ? OrdemDesc : OrdemAsc;
}

}  // namespace

// Quotes a name as an SQL identifier, doubling inner quotes: NO"ME becomes "NO""ME". A quoted name
// has to match the column's exact case.
QString NomeColuna(const QString& nome) {
  QString s = nome;
  s.replace(u'"', QStringLiteral("\"\""));
  return u'"' + s + u'"';
}

// The order is part of the contract: TF_PesquisaGlobal5Report selects its default operator by
// position, where 1 is "Iniciado".
const QStringList& OperadoresPesquisa5() {
  static const QStringList operadores = {
      QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
      QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
      QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>")};
  return operadores;
}

// Trims the value and turns the three text operators into LIKE patterns: "Contendo" with " ab "
// gives %ab%. Any other operator goes into the statement unchanged, so it must already be valid
// SQL.
Comparacao Predicado(const QString& operador, const QString& valor) {
  const QString v = Trim(valor);
  if (operador == QLatin1String("Contendo")) return {QStringLiteral("LIKE"), u'%' + v + u'%'};
  if (operador == QLatin1String("Iniciado")) return {QStringLiteral("LIKE"), v + u'%'};
  if (operador == QLatin1String("Finalizado")) return {QStringLiteral("LIKE"), u'%' + v};
  return {operador, v};
}

QStringList MontaInvolucro(const QString& sql, const QString& orderField) {
  QStringList linhas{QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(")"), MarcaWhere,
                     MarcaOrderBy};
  const QString ordem = Trim(orderField);
  if (!ordem.isEmpty()) linhas << QStringLiteral("ORDER BY ") + NomeColuna(ordem);
  return linhas;
}

// Replaces the managed condition and returns the value the caller must bind to Parametro; the
// typed text itself never enters the SQL.
QString AplicaFiltro(QStringList& linhas, const QString& coluna, const QString& operador,
                     const QString& valorDigitado, Letras letras) {
  const int w = ultimaLinhaCom(linhas, MarcaWhere);
  const int o = ultimaLinhaCom(linhas, MarcaOrderBy);
  int posicao;
  if (w >= 0) {
    // Removes the old marker and condition up to the order marker, or to the end if none follows.
    // With markers at 3 and 5, entries 3 and 4 go and the new pair is inserted at 3, ahead of the
    // order.
    const int ate = o > w ? o : int(linhas.size());
    linhas.erase(linhas.begin() + w, linhas.begin() + ate);
    posicao = w;
  } else {
    posicao = o >= 0 ? o : int(linhas.size());
  }
  QString expressao = NomeColuna(coluna);
  QString valor = valorDigitado;
  // Column and value are folded the same way; folding just one would make equal words differ.
  switch (letras) {
    case Letras::Maiusculas:
      expressao = QStringLiteral("Upper(") + expressao + u')';
      valor = valor.toUpper();
      break;
    case Letras::Minusculas:
      expressao = QStringLiteral("Lower(") + expressao + u')';
      valor = valor.toLower();
      break;
    case Letras::Identico:
      break;
  }
  const Comparacao cmp = Predicado(operador, valor);
  linhas.insert(posicao, MarcaWhere);
  linhas.insert(posicao + 1, QStringLiteral("WHERE ") + expressao + u' ' + cmp.operador +
                                 QStringLiteral(" :") + Parametro);
  return cmp.valor;
}

void AplicaOrdem(QStringList& linhas, const QString& coluna) {
  const int o = ultimaLinhaCom(linhas, MarcaOrderBy);
  // Drops the marker and all that follows it, so the order must be the last part of the statement.
  if (o >= 0) linhas.erase(linhas.begin() + o, linhas.end());
  linhas << MarcaOrderBy << QStringLiteral("ORDER BY ") + NomeColuna(coluna);
}

void AplicaOrdemConsulta(QStringList& linhas, const QString& coluna) {
  const int o = ultimaLinhaCom(linhas, MarcaOrderBy);
  // A marker on the first line is not the form's managed order: it stays.
  if (o > 0)
    linhas.erase(linhas.begin() + o, linhas.end());
  else if (o < 0)
    linhas << MarcaWhere;
  // A marker kept on the first line is followed by a second one here. As the search takes the last
  // marker, the next click replaces just this addition.
  linhas << MarcaOrderBy << QStringLiteral("ORDER BY ") + NomeColuna(coluna);
}

Clausulas LocalizaClausulas(const QString& sql) {
  Clausulas c;
  const zdb::Lexed texto = zdb::lex(sql);
  const std::vector<zdb::Span> where = zdb::topLevel(texto, {"WHERE"});
  const std::vector<zdb::Span> orderBy = zdb::topLevel(texto, {"ORDER", "BY"});
  // Takes the first WHERE but the last ORDER BY; a position of -1 means the clause was not found.
  if (!where.empty()) {
    c.where = int(where.front().begin);
    c.whereFim = int(where.front().end);
  }
  if (!orderBy.empty()) {
    c.orderBy = int(orderBy.back().begin);
    c.orderByFim = int(orderBy.back().end);
  }
  // A WHERE standing after the ORDER BY cannot be the filter of the part before it, so it is
  // dropped.
  if (c.where >= 0 && c.orderBy >= 0 && c.where > c.orderBy) c.where = c.whereFim = -1;
  return c;
}

// Rebuilds the statement as body, filter and new order: select * from T where A = 1, ordered by X,
// gains order by "X" and OrdemAsc. The next call finds that ascending order in the text and writes
// OrdemDesc.
QString OrdenaTexto(const QString& sql, const QString& campo) {
  const Clausulas c = LocalizaClausulas(sql);
  const int fimCorpo = c.orderBy >= 0 ? c.orderBy : int(sql.size());
  QString base;
  QString filtro;
  if (c.where >= 0) {
    base = sql.left(c.where);
    filtro = Trim(sql.mid(c.whereFim, fimCorpo - c.whereFim));
  } else {
    base = sql.left(fimCorpo);
  }
  // Trailing blanks of the base would pile up click after click.
  QString novo = TrimRight(base);
  if (!filtro.isEmpty()) novo = junta(junta(novo, QStringLiteral(" where ")), filtro);
  const QString ordem = QStringLiteral(" order by ") + NomeColuna(campo);
  return junta(novo, ordem + ProximaDirecao(sql, ordem, Qt::CaseInsensitive));
}

QString OrdenaPorTitulo(const QString& sql, const QString& campo) {
  const QString qf = NomeColuna(campo);
  const qsizetype marca = ultimaMarca(sql, MarcaOrderBy);
  // The order a click wrote stands after the marker.
  const QString direcao = ProximaDirecao(marca >= 0 ? sql.mid(marca) : QString(),
                                         QStringLiteral("ORDER BY ") + qf, Qt::CaseSensitive);
  // Wraps the statement on the first click only; later clicks keep the text before the marker, so
  // subselects do not nest.
  QString base = marca >= 0 ? sql.left(marca)
                            : QStringLiteral("SELECT * FROM (") + sql + QStringLiteral(") X");
  if (!base.endsWith(u'\n')) base += QStringLiteral("\r\n");
  return base + MarcaOrderBy + QStringLiteral("\r\nORDER BY ") + qf + direcao;
}

// The selected row wins over the flag. Otherwise the text is red when the active filter is visible
// and the flag is not "1", an empty flag included, and black in the remaining cases.
CoresLinha CorLinha(bool selecionada, bool filtroAtivoVisivel, const QString& textoAtivo) {
  if (selecionada) return {0xFFFFFFu, 0x0A246Au};
  const bool ativa = !filtroAtivoVisivel || textoAtivo == QLatin1String("1");
  return {ativa ? 0x000000u : 0xFF0000u, kSemFundo};
}

}  // namespace pesquisa
