#pragma once

#include <QString>

#include <initializer_list>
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
