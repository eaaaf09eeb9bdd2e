#include "teams_ctrc/U_Listagem.h"

#include "teams_ctrc/ColunaListagem.h"
#include "vcl/DBGrids.h"

QPointer<TF_Listagem> F_Listagem;

TF_Listagem::TF_Listagem(QObject* AOwner) : TF_Relatorio_Default(AOwner) {
  setObjectName(QStringLiteral("F_Listagem"));
  report::Report& r = QuickRep();
  ColumnHeaderBand1 = &r.columnHeader();
  ColumnHeaderBand1->setName(QStringLiteral("ColumnHeaderBand1"));
  ColumnHeaderBand1->setHeight(18);
  ColumnHeaderBand1->setColor(QColor(192, 192, 192));
  DetailBand1 = &r.detail();
  DetailBand1->setName(QStringLiteral("DetailBand1"));
  DetailBand1->setHeight(14);
  DetailBand1->setColor(Qt::white);

  QRBand2->setHeight(49);
  QRImage1->setHeight(41);
  QRShape1->setVisible(false);
  QRShape1->setTop(43);
  QRBand4->setFrameTop(true);
  QRShape2->setVisible(false);
  QRLabel4->setLeft(-2);
  QRLabel5->setLeft(435);
  QRSysData1->setLeft(496);
  QRLabel6->setLeft(624);
  QRSysData2->setLeft(676);
  QRSysData2->setWidth(42);
  QRSysData2->setAlignToBand(false);
}

void TF_Listagem::CriaRelatorio(TDBGrid* Grid) {
  ListaColunasDaGrade(*this, Grid, {QStringLiteral("Arial"), 9},
                      [](const TColumn& c, TDataSet&) -> std::optional<TColunaListagem> {
                        if (!c.Visible()) return std::nullopt;
                        return TColunaListagem{c.TitleCaption(), c.FieldName(), c.Width(),
                                               c.TitleAlignment(), c.Alignment()};
                      });
}
