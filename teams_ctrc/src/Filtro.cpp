/*
 * Puts together the SQL of a filtered listing. Condicao joins the criteria, Ordenacao writes the
 * order list, and Resultado wraps the base query with both; Verificacao builds the same statement
 * so that it returns no rows. CriterioRecusado examines the typed text and belongs before
 * Condicao, which adds parentheses without checking those inside.
 */
#include "teams_ctrc/Filtro.h"

#include <QRegularExpression>

#include "core/Pesquisa.h"
#include "rtl/Format.h"
#include "zdb/SqlLexer.h"

namespace filtro {

namespace {

// Names that the engine reads as plain identifiers, so they need no quotes.
bool IdentificadorSimples(const QString& nome) {
  static const QRegularExpression re(QStringLiteral("^[A-Z][A-Z0-9_$#]*$"));
  return re.match(nome).hasMatch();
}

bool JaEntreAspas(const QString& nome) {
  return nome.size() >= 2 && nome.startsWith(u'"') && nome.endsWith(u'"');
}

QString NomeNaOrdem(const QString& nome) {
  return JaEntreAspas(nome) ? nome : pesquisa::NomeColuna(nome);
}

}  // namespace

QString Literal(const QString& texto) {
  return QuotedStr(texto);
}

bool NumeroSimples(const QString& valor) {
  static const QRegularExpression re(QStringLiteral("^[+-]?[0-9]+(\\.[0-9]+)?$"));
  return re.match(valor).hasMatch();
}

// Each part gets its own parentheses so that an OR inside it stays there: A = 1 OR B = 2 with C =
// 3 gives (A = 1 OR B = 2) AND (C = 3). Blank parts are dropped, and two blanks give an empty
// string.
QString Condicao(const QString& criterio, const QString& extra) {
  const bool temCriterio = !Trim(criterio).isEmpty();
  const bool temExtra = !Trim(extra).isEmpty();
  if (temCriterio && temExtra) return u'(' + criterio + QStringLiteral(") AND (") + extra + u')';
  if (temCriterio) return u'(' + criterio + u')';
  if (temExtra) return u'(' + extra + u')';
  return {};
}

QString Ordenacao(const QStringList& itens) {
  QStringList partes;
  for (const QString& item : itens) {
    if (item.endsWith(QLatin1String(" desc"))) {
      // The suffix is five characters with its space; it comes off before quoting, or it would
      // become part of the name.
      partes << NomeNaOrdem(item.left(item.size() - 5)) + QStringLiteral(" desc");
    } else {
      partes << (IdentificadorSimples(item) || JaEntreAspas(item) ? item
                                                                  : pesquisa::NomeColuna(item));
    }
  }
  return partes.join(u',');
}

QString Resultado(const QString& sqlBase, const QString& condicao, const QString& ordem) {
  QString s = QStringLiteral("SELECT * FROM ( ") + sqlBase + QStringLiteral(") X");
  if (!condicao.isEmpty()) s += QStringLiteral(" where ") + Trim(condicao);
  if (!ordem.isEmpty()) s += pesquisa::MarcaOrderBy + QStringLiteral(" order by ") + ordem;
  return s;
}

QString Verificacao(const QString& sqlBase, const QString& condicao, const QString& ordem) {
  QString s = QStringLiteral("SELECT * FROM ( ") + sqlBase + QStringLiteral(") X");
  // AND binds tighter than OR, so condicao must arrive in parentheses, as Condicao gives it. Bare,
  // A = 1 OR B = 2 and 1 = 0 would still return the rows where A is 1.
  s += condicao.isEmpty()
           ? QStringLiteral(" where 1 = 0")
           : QStringLiteral(" where ") + Trim(condicao) + QStringLiteral(" and 1 = 0");
  if (!ordem.isEmpty()) s += pesquisa::MarcaOrderBy + QStringLiteral(" order by ") + ordem;
  return s;
}

QString CriterioRecusado(const QString& s) {
  // Read as the engine reads it; the first fault in the text's order is the one named. What
  // the criterion may call or change is the engine's to refuse: it runs it read-only.
  const zdb::Lexed texto = zdb::lex(s);
  const qsizetype comentario = texto.comments.empty() ? s.size() : texto.comments.front();
  // With no such fault the position is the text's length, so the comparisons below need no special
  // case.
  const qsizetype invalido = texto.invalid < 0 ? s.size() : texto.invalid;
  int profundidade = 0;
  for (const zdb::Token& t : texto.tokens) {
    if (texto.begin(t) > comentario || texto.begin(t) >= invalido) break;
    // Only the last token can be left open by the end of the text.
    const bool aberto = &t == &texto.tokens.back();
    if (t.kind == zdb::TokKind::String && aberto && texto.open == zdb::OpenEnd::String)
      return QStringLiteral("Há um texto entre aspas simples sem a aspa final.");
    if (t.kind == zdb::TokKind::QIdent && aberto && texto.open == zdb::OpenEnd::QIdent)
      return QStringLiteral("Há um nome entre aspas duplas sem a aspa final.");
    if (t.punct(u';'))
      return QStringLiteral("O critério deve ser uma única condição: \";\" não é permitido.");
    if (t.punct(u'(')) ++profundidade;
    // Checked at each step and not just in total: A = 1) OR (B = 2 balances, yet its first ")"
    // would close the parentheses that Condicao adds.
    if (t.punct(u')') && --profundidade < 0)
      return QStringLiteral("Há um \")\" sem o \"(\" correspondente.");
  }
  if (invalido < comentario && invalido < s.size()) {
    const QChar c = s[invalido];
    return QStringLiteral("O critério contém um caractere inválido: %1.")
        .arg(c.isNull() ? QStringLiteral("NUL") : QStringLiteral("\"%1\"").arg(c));
  }
  if (comentario < s.size()) return QStringLiteral("O critério não pode conter comentários.");
  if (profundidade != 0) return QStringLiteral("Há um \"(\" sem o \")\" correspondente.");
  return {};
}

}  // namespace filtro
