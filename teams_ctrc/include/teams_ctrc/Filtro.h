#pragma once

#include <QString>
#include <QStringList>

// Statement texts of the list forms' filter dialog, kept apart from the form so they can be
// checked as text. The markers, identifier quoting and the title-click sorting are the
// look-ups' (core/Pesquisa.h).
namespace filtro {

// The longest criterion the clerk may type or paste into the memo: a line or two of conditions.
inline constexpr int kCriterioMaximo = 2000;

// A text between single quotes, inner quotes doubled.
QString Literal(const QString& texto);
// An optional sign, digits, an optional decimal point followed by digits.
bool NumeroSimples(const QString& valor);

// The condition of the criterion memo and the caller's extra condition.
QString Condicao(const QString& criterio, const QString& extra);
// The sort list as SQL: ascending items by name, descending ones quoted and " desc".
QString Ordenacao(const QStringList& itens);
// The statement the dialog returns, and the one that checks it without reading a row.
QString Resultado(const QString& sqlBase, const QString& condicao, const QString& ordem);
QString Verificacao(const QString& sqlBase, const QString& condicao, const QString& ordem);

// Why a criterion is not one condition (a second statement, a comment, a parenthesis that would
// escape the condition, a character the engine refuses); empty when it is. That it only reads
// is the engine's guarantee: the dialog runs it as an interactive statement.
QString CriterioRecusado(const QString& criterio);

}  // namespace filtro
