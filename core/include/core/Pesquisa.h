#pragma once

#include <QString>
#include <QStringList>

// Style of a look-up dialog: only the grid, or the grid with the filter row.
enum pgStyle { pgSingle, pgWordSearch };

// Statement work of the look-up dialogs and of the title-click sorting, kept apart from the
// forms so it can be checked as text. Typed values never enter the text: filter lines name
// the bound parameter PARAMETRO_PESQUISA and the caller binds the value.
namespace pesquisa {

inline const QString MarcaWhere = QStringLiteral("/* Clausula WHERE */");
inline const QString MarcaOrderBy = QStringLiteral("/* Clausula ORDER BY */");
// The direction texts a title click writes after the order column.
inline const QString OrdemAsc = QStringLiteral(" ASC /* ORDER ASC */");
inline const QString OrdemDesc = QStringLiteral(" DESC /* ORDER DESC */");
inline const QString Parametro = QStringLiteral("PARAMETRO_PESQUISA");
// The longest value the filter row takes: a name or a code to look for.
inline constexpr int kValorMaximo = 100;

// A column name as an SQL identifier: between double quotes, inner quotes doubled.
QString NomeColuna(const QString& nome);

// The comparison of a filter line and the value to bind for it.
struct Comparacao {
  QString operador;  // "LIKE", "=", "<" ...
  QString valor;     // bound, never written into the statement
};
Comparacao Predicado(const QString& operador, const QString& valor);

// The operators of TF_PesquisaGlobal5 in their order (a caller's default operator counts from
// 1 in it); TF_PesquisaGlobal5Report offers the same list.
const QStringList& OperadoresPesquisa5();

// How a search compares letters: both sides in capitals, both in small letters, or as typed.
enum class Letras { Maiusculas, Minusculas, Identico };

// The lines a dialog runs: the caller's SELECT wrapped, both markers, and the initial order
// line when orderField is not blank.
QStringList MontaInvolucro(const QString& sql, const QString& orderField = {});

// Replaces the filter line after the last WHERE marker (two searches leave one line).
// Returns the value to bind to PARAMETRO_PESQUISA.
QString AplicaFiltro(QStringList& linhas, const QString& coluna, const QString& operador,
                     const QString& valorDigitado, Letras letras);

// Title click of the look-up dialogs: the order line after the last ORDER BY marker becomes
// "ORDER BY" the quoted column; the filter line stays.
void AplicaOrdem(QStringList& linhas, const QString& coluna);

// Title click of the consultation forms: as AplicaOrdem, and a statement without markers
// gains the WHERE marker first.
void AplicaOrdemConsulta(QStringList& linhas, const QString& coluna);

// The statement's own WHERE and ORDER BY: keyword positions at the top level, outside
// literals, quoted identifiers, comments and sub-queries; -1 when absent.
struct Clausulas {
  int where = -1;
  int whereFim = -1;  // just after the keyword
  int orderBy = -1;
  int orderByFim = -1;
};
Clausulas LocalizaClausulas(const QString& sql);

// The re-sorted statement of the prepared-query dialog: base, " where " filter, then
// " order by " the quoted column, ascending, or descending when the same column was last
// sorted ascending.
QString OrdenaTexto(const QString& sql, const QString& campo);

// Title click of the list forms: the statement after its last ORDER BY marker becomes the
// marker and "ORDER BY" the quoted field (a statement without the marker is wrapped first),
// toggling ascending and descending on the same field.
QString OrdenaPorTitulo(const QString& sql, const QString& campo);

// Rows of the multi-select dialog: white on dark blue when selected; red for an inactive
// row while the active filter is offered; black otherwise.
struct CoresLinha {
  unsigned fonte;  // 0xRRGGBB
  unsigned fundo;  // 0xRRGGBB, or kSemFundo for the style's own brush
};
inline constexpr unsigned kSemFundo = 0xFFFFFFFFu;
CoresLinha CorLinha(bool selecionada, bool filtroAtivoVisivel, const QString& textoAtivo);

}  // namespace pesquisa
