/*
 * Composes filtered and ordered SELECT statements and screens the criterion that goes into them.
 * CriterioRecusado returns a message for the first fault it meets, or an empty string when it
 * finds none. Condicao and Ordenacao prepare the pieces, and Resultado nests the base query as X
 * and appends them. A marker goes before each ordering, and OrdenaPorTitulo later cuts the
 * statement at that marker to put another ordering in its place.
 */
#include "teams_ctrc/FiltroSql.h"

#include <QRegularExpression>
#include <QSet>

#include "rtl/Format.h"
#include "zdb/SqlLexer.h"

namespace filtro {

namespace {

// Names that the engine reads as plain identifiers, so they need no quotes.
bool IdentificadorSimples(const QString& nome) {
  static const QRegularExpression re(QStringLiteral("^[A-Z][A-Z0-9_$#]*$"));
  return re.match(nome).hasMatch();
}

// Looks at the two outer characters only; the length test keeps a single quote character from
// passing as both ends.
bool JaEntreAspas(const QString& nome) {
  return nome.size() >= 2 && nome.startsWith(u'"') && nome.endsWith(u'"');
}

QString NomeNaOrdem(const QString& nome) {
  return JaEntreAspas(nome) ? nome : NomeCampo(nome);
}

// Upper-case words that a criterion may not use as a name or parameter. Whole words are compared,
// so UPDATED passes where UPDATE does not.
const QSet<QString>& PalavrasRecusadas() {
  static const QSet<QString> palavras = {
      QStringLiteral("INSERT"),  QStringLiteral("UPDATE"),      QStringLiteral("DELETE"),
      QStringLiteral("MERGE"),   QStringLiteral("UPSERT"),      QStringLiteral("DROP"),
      QStringLiteral("CREATE"),  QStringLiteral("ALTER"),       QStringLiteral("TRUNCATE"),
      QStringLiteral("ATTACH"),  QStringLiteral("DETACH"),      QStringLiteral("PRAGMA"),
      QStringLiteral("VACUUM"),  QStringLiteral("REINDEX"),     QStringLiteral("ANALYZE"),
      QStringLiteral("GRANT"),   QStringLiteral("REVOKE"),      QStringLiteral("BEGIN"),
      QStringLiteral("COMMIT"),  QStringLiteral("ROLLBACK"),    QStringLiteral("SAVEPOINT"),
      QStringLiteral("RELEASE"), QStringLiteral("EXECUTE"),     QStringLiteral("EXEC"),
      QStringLiteral("CALL"),    QStringLiteral("DECLARE"),     QStringLiteral("NEXTVAL"),
      QStringLiteral("CURRVAL"), QStringLiteral("SET_EMPRESA"), QStringLiteral("RETURNING"),
      QStringLiteral("INTO"),
  };
  return palavras;
}

}  // namespace

QString NomeCampo(const QString& nome) {
  return QuotedStr(nome, u'"');
}

QString Literal(const QString& texto) {
  return QuotedStr(texto);
}

bool NumeroSimples(const QString& valor) {
  static const QRegularExpression re(QStringLiteral("^[+-]?[0-9]+(\\.[0-9]+)?$"));
  return re.match(valor).hasMatch();
}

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
      partes << NomeNaOrdem(item.left(item.size() - 5)) + QStringLiteral(" desc");
    } else {
      // A plain upper-case name goes bare and a quoted one as it stands; others get quotes. The
      // items NOME and Total desc give NOME,"Total" desc.
      partes << (IdentificadorSimples(item) || JaEntreAspas(item) ? item : NomeCampo(item));
    }
  }
  return partes.join(u',');
}

QString Resultado(const QString& sqlBase, const QString& condicao, const QString& ordem) {
  QString s = QStringLiteral("SELECT * FROM ( ") + sqlBase + QStringLiteral(") X");
  if (!condicao.isEmpty()) s += QStringLiteral(" where ") + Trim(condicao);
  if (!ordem.isEmpty()) s += MarcaOrderBy + QStringLiteral(" order by ") + ordem;
  return s;
}

QString Verificacao(const QString& sqlBase, const QString& condicao, const QString& ordem) {
  QString s = QStringLiteral("SELECT * FROM ( ") + sqlBase + QStringLiteral(") X");
  // The false term lets the statement run without returning rows. It would join only the last term
  // of a bare OR, so condicao must come wrapped, as Condicao returns it.
  s += condicao.isEmpty()
           ? QStringLiteral(" where 1 = 0")
           : QStringLiteral(" where ") + Trim(condicao) + QStringLiteral(" and 1 = 0");
  if (!ordem.isEmpty()) s += MarcaOrderBy + QStringLiteral(" order by ") + ordem;
  return s;
}

QString CriterioRecusado(const QString& s) {
  // Read as the engine reads it; the first fault in the text's order is the one named.
  const zdb::Lexed texto = zdb::lex(s);
  const qsizetype comentario = texto.comments.empty() ? s.size() : texto.comments.front();
  int profundidade = 0;
  for (const zdb::Token& t : texto.tokens) {
    // Nothing after the first comment is examined; the comment itself is reported after the loop.
    if (texto.begin(t) > comentario) break;
    const bool aberto = &t == &texto.tokens.back();
    if (t.kind == zdb::TokKind::String && aberto && texto.open == zdb::OpenEnd::String)
      return QStringLiteral("Há um texto entre aspas simples sem a aspa final.");
    if (t.kind == zdb::TokKind::QIdent && aberto && texto.open == zdb::OpenEnd::QIdent)
      return QStringLiteral("Há um nome entre aspas duplas sem a aspa final.");
    if (t.punct(u';'))
      return QStringLiteral("O critério deve ser uma única condição: \";\" não é permitido.");
    if (t.punct(u'(')) ++profundidade;
    if (t.punct(u')') && --profundidade < 0)
      return QStringLiteral("Há um \")\" sem o \"(\" correspondente.");
    // Only Ident and Param tokens go on to the word check, so DELETE inside a quoted string is let
    // through.
    if (t.kind != zdb::TokKind::Ident && t.kind != zdb::TokKind::Param) continue;
    // A parameter's name is checked as a word too, from its first letter.
    qsizetype inicio = 0;
    while (inicio < t.text.size() && !t.text[inicio].isLetter() && t.text[inicio] != u'_')
      ++inicio;
    const QStringView nome = t.text.mid(inicio);
    if (nome.isEmpty()) continue;
    // Upper case makes insert and Insert match the list, while the message shows the word as
    // typed.
    const QString palavra = nome.toString().toUpper();
    if (PalavrasRecusadas().contains(palavra) || palavra.startsWith(QLatin1String("PRAGMA_")) ||
        palavra.startsWith(QLatin1String("ZDB_")) || palavra.startsWith(QLatin1String("SQLITE_")))
      return QStringLiteral("O critério só pode consultar dados: \"%1\" não é permitido.")
          .arg(nome);
  }
  if (comentario < s.size()) return QStringLiteral("O critério não pode conter comentários.");
  if (profundidade != 0) return QStringLiteral("Há um \"(\" sem o \")\" correspondente.");
  return {};
}

// Reorders sql by one column and turns the direction at each repeat. The first call for NOME
// appends ORDER BY "NOME" with OrdemAsc, the second finds that text and uses OrdemDesc, and the
// third finds no ascending text and returns to OrdemAsc.
QString OrdenaPorTitulo(const QString& sql, const QString& campo) {
  const QString qf = NomeCampo(campo);
  const QString direcao =
      sql.contains(QStringLiteral("ORDER BY ") + qf + OrdemAsc) ? OrdemDesc : OrdemAsc;
  const int marca = sql.lastIndexOf(MarcaOrderBy);
  // With a marker, everything from it on is dropped, so orderings do not pile up. Without one the
  // whole statement becomes a subquery, and the new ordering applies to its result.
  QString base = marca >= 0 ? sql.left(marca)
                            : QStringLiteral("SELECT * FROM (") + sql + QStringLiteral(") X");
  // Text cut at a marker written here already ends in this line break; the test keeps blank lines
  // from growing with each call.
  if (!base.endsWith(u'\n')) base += QStringLiteral("\r\n");
  return base + MarcaOrderBy + QStringLiteral("\r\nORDER BY ") + qf + direcao;
}

}  // namespace filtro
