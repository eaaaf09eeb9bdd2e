#pragma once

#include <QPointer>

#include "teams_ctrc/U_Relatorio_Default5.h"

class TDBGrid;
class TcxGridDBTableView;
class TcxGridDBBandedTableView;

// Listing of a data grid or a grid view, on the second page frame. Numbers (and, from a
// view, texts and dates) are right-aligned.
class TF_Listagem5 : public TF_Relatorio_Default5 {
 public:
  explicit TF_Listagem5(QObject* AOwner);

  report::Band* DetailBand1;
  report::Band* ColumnHeaderBand1;

  void CriaRelatorio(TDBGrid* Grid);
  void CriaRelatorio(TcxGridDBTableView* cxGridTV);
  void CriaRelatorio(TcxGridDBBandedTableView* cxGridBDTV);

 private:
  void CriaDeVisao(TcxGridDBTableView* visao, bool soVisiveis);
};

extern QPointer<TF_Listagem5> F_Listagem5;
