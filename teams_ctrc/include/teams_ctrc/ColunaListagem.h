#pragma once

#include <QString>

#include <initializer_list>
#include <optional>
#include <vector>

#include "report/Report.h"
#include "vcl/Classes.h"

// One grid column as a listing prints it.
struct TColunaListagem {
  QString Titulo;
  QString Campo;
  int Largura = 64;
  TAlignment AlinhamentoTitulo = taLeftJustify;
  TAlignment Alinhamento = taLeftJustify;
};

// Adds a header label and a data text per column, each right of the last one kept. The first
// column that passes the detail band's right edge turns a portrait page to landscape and moves
// the footer's date and page items 328 pixels right; a column that still does not fit is left
// out.
void MontaColunasListagem(report::Report& relatorio, report::Band& cabecalho, report::Band& detalhe,
                          report::Pipeline* dados, const std::vector<TColunaListagem>& colunas,
                          const report::FontSpec& fonteDetalhe,
                          std::initializer_list<report::Element*> itensRodape);

// A listing of a grid's or grid view's columns: the listing reads the grid's data set and
// `coluna(column, dataSet)` gives each column's listing column, or none to leave it out.
template <class Listagem, class Grade, class Coluna>
void ListaColunasDaGrade(Listagem& listagem, Grade* grade, const report::FontSpec& fonte,
                         Coluna coluna) {
  auto* dados = grade && grade->DataSource() ? grade->DataSource()->DataSet() : nullptr;
  listagem.SetDataSet(dados);
  if (!dados) return;
  std::vector<TColunaListagem> colunas;
  for (int i = 0; i < grade->ColumnCount(); ++i)
    if (std::optional<TColunaListagem> c = coluna(*grade->Columns(i), *dados))
      colunas.push_back(std::move(*c));
  MontaColunasListagem(
      listagem.QuickRep(), *listagem.ColumnHeaderBand1, *listagem.DetailBand1, &listagem.Pipeline(),
      colunas, fonte,
      {listagem.QRLabel5, listagem.QRSysData1, listagem.QRLabel6, listagem.QRSysData2});
}
