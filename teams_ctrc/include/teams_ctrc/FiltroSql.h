#pragma once

#include <QString>
#include <QStringList>

// Statement texts of the list forms' filter dialog and title-click sorting, kept apart from
// the forms so they can be checked as text.
namespace filtro {

inline const QString MarcaOrderBy = QStringLiteral("/* Clausula ORDER BY */");
inline const QString OrdemAsc = QStringLiteral(" ASC /* ORDER ASC */");
inline const QString OrdemDesc = QStringLiteral(" DESC /* ORDER DESC */");

// A field name as an SQL identifier: between double quotes, inner quotes doubled.
QString NomeCampo(const QString& nome);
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

// Title click: the statement re-sorted by a field, toggling ascending and descending on the
// same field.
QString OrdenaPorTitulo(const QString& sql, const QString& campo);

}  // namespace filtro
