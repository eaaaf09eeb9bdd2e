#pragma once

#include <QPointer>

#include "teams_ctrc/U_Relatorio_Default.h"

class TDBGrid;

// Listing of a data grid's visible columns, on the first page frame.
class TF_Listagem : public TF_Relatorio_Default {
 public:
  explicit TF_Listagem(QObject* AOwner);

  report::Band* ColumnHeaderBand1;
  report::Band* DetailBand1;

  void CriaRelatorio(TDBGrid* Grid);
};

extern QPointer<TF_Listagem> F_Listagem;
