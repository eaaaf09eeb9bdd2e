#include "teams_ctrc/U_Listagem5.h"

#include "db/TField.h"
#include "teams_ctrc/ColunaListagem.h"
#include "vcl/DBGrids.h"
#include "vcl/GridViews.h"

QPointer<TF_Listagem5> F_Listagem5;

namespace {

// Right-aligned field types of a data grid's listing; a view's also right-aligns texts and
// dates.
bool ADireita(const TField* f, bool visao) {
  if (!f) return false;
  switch (f->DataType()) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftLargeint:
      return true;
    case ftString:
    case ftDateTime:
      return visao;
    default:
      return false;
  }
}

}  // namespace

TF_Listagem5::TF_Listagem5(QObject* AOwner) : TF_Relatorio_Default5(AOwner) {
  setObjectName(QStringLiteral("F_Listagem5"));
  report::Report& r = QuickRep();
  DetailBand1 = &r.detail();
  DetailBand1->setName(QStringLiteral("DetailBand1"));
  DetailBand1->setHeight(17);
  DetailBand1->setColor(Qt::white);
  ColumnHeaderBand1 = &r.columnHeader();
  ColumnHeaderBand1->setName(QStringLiteral("ColumnHeaderBand1"));
  ColumnHeaderBand1->setHeight(20);
  ColumnHeaderBand1->setColor(QColor(192, 192, 192));

  QRBand2->setHeight(66);
  QRLabel1->setTop(40);
  QRImage1->setHeight(61);
  QRShape2->setVisible(false);
  QRShape2->setTop(61);
  QRBand4->setFrameTop(true);
  for (report::Element* e :
       {static_cast<report::Element*>(QRLabel4), static_cast<report::Element*>(QRLabel5),
        static_cast<report::Element*>(QRSysData1), static_cast<report::Element*>(QRLabel6),
        static_cast<report::Element*>(QRSysData2)})
    e->setTop(4);
  QRLabel5->setLeft(393);
  QRSysData1->setLeft(451);
  ShapeRodape->setVisible(false);
}

void TF_Listagem5::CriaRelatorio(TDBGrid* Grid) {
  ListaColunasDaGrade(*this, Grid, {QStringLiteral("Arial"), 10},
                      [](const TColumn& c, TDataSet& dados) -> std::optional<TColunaListagem> {
                        const TAlignment a = ADireita(dados.FindField(c.FieldName()), false)
                                                 ? taRightJustify
                                                 : taLeftJustify;
                        return TColunaListagem{c.TitleCaption(), c.FieldName(), c.Width(), a, a};
                      });
}

void TF_Listagem5::CriaRelatorio(TcxGridDBTableView* cxGridTV) {
  CriaDeVisao(cxGridTV, false);
}

void TF_Listagem5::CriaRelatorio(TcxGridDBBandedTableView* cxGridBDTV) {
  CriaDeVisao(cxGridBDTV, true);
}

void TF_Listagem5::CriaDeVisao(TcxGridDBTableView* visao, bool soVisiveis) {
  ListaColunasDaGrade(
      *this, visao, {QStringLiteral("Arial"), 10},
      [soVisiveis](const TcxGridColumn& c, TDataSet& dados) -> std::optional<TColunaListagem> {
        if (soVisiveis && !c.Visible()) return std::nullopt;
        const TAlignment a =
            ADireita(dados.FindField(c.FieldName()), true) ? taRightJustify : taLeftJustify;
        return TColunaListagem{c.Caption(), c.FieldName(), c.Width(), a, a};
      });
}
