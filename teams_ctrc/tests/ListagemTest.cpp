#include "SecondLibraryFixture.h"

#include <QItemSelectionModel>
#include <QTemporaryDir>

#include "report/Viewer.h"
#include "teams_ctrc/U_Equipe.h"
#include "teams_ctrc/U_Listagem.h"
#include "teams_ctrc/U_Listagem5.h"
#include "testsupport/ToolOutput.h"
#include "testsupport/WhenVisible.h"
#include "vcl/DBGrids.h"

namespace {

class Listings : public SecondLibraryFixture {
 protected:
  void SetUp() override {
    SecondLibraryFixture::SetUp();
    q.SetDatabaseName("Data_Base");
    q.SQL().Add(
        "select id_equipe_venda, codigo_equipe_venda, descricao, id_grupo_regiao_venda, "
        "id_equipe_venda * 2 dobro from zelta_ven.equipe_venda order by id_equipe_venda");
    q.Open();
    fonte.SetDataSet(&q);
    grade = new TDBGrid(nullptr, "Grade");
    grade->SetDataSource(&fonte);
  }
  void TearDown() override {
    delete grade;
    SecondLibraryFixture::TearDown();
  }
  // Left and width of each header label, in order.
  static QList<QPair<double, double>> colunas(report::Band& b) {
    QList<QPair<double, double>> c;
    for (const auto& e : b.elements())
      c << qMakePair(e->left(), e->width());
    return c;
  }

  TQuery q;
  TDataSource fonte;
  TDBGrid* grade = nullptr;
};

TEST_F(Listings, ColumnsTurnThePageAndTheOnesThatDoNotFitAreLeftOut) {
  const struct {
    const char* campo;
    int largura;
    bool visivel;
  } colunas_[] = {
      {"ID_EQUIPE_VENDA", 300, true}, {"CODIGO_EQUIPE_VENDA", 300, true},   {"DOBRO", 50, false},
      {"DESCRICAO", 200, true},       {"ID_GRUPO_REGIAO_VENDA", 500, true}, {"DOBRO", 100, true}};
  for (const auto& c : colunas_)
    grade->AddColumn(c.campo, QString::fromLatin1(c.campo), c.largura)->SetVisible(c.visivel);

  TF_Listagem listagem(nullptr);
  listagem.CriaRelatorio(grade);
  // The hidden column is not printed; the fourth passes 718 and turns the page; the fifth does
  // not fit even then; the sixth goes after the last one kept.
  EXPECT_EQ(colunas(*listagem.ColumnHeaderBand1),
            (QList<QPair<double, double>>{{1, 300}, {311, 300}, {621, 200}, {831, 100}}));
  EXPECT_EQ(colunas(*listagem.DetailBand1), colunas(*listagem.ColumnHeaderBand1));
  EXPECT_TRUE(listagem.QuickRep().pageSetup().landscape());
  EXPECT_EQ(listagem.QRLabel5->left(), 435 + 328);
  EXPECT_EQ(listagem.QRSysData1->left(), 496 + 328);
  EXPECT_EQ(listagem.QRLabel6->left(), 624 + 328);
  EXPECT_EQ(listagem.QRSysData2->left(), 676 + 328);
  EXPECT_EQ(listagem.QRLabel4->left(), -2) << "the company line stays";

  // The second listing prints hidden columns of a data grid too.
  TF_Listagem5 listagem5(nullptr);
  listagem5.CriaRelatorio(grade);
  EXPECT_EQ(colunas(*listagem5.ColumnHeaderBand1).size(), 5);
  EXPECT_EQ(listagem5.QRLabel5->left(), 393 + 328);
}

TEST_F(Listings, NarrowGridStaysPortraitWithAlignmentsByType) {
  grade->AddColumn("CODIGO_EQUIPE_VENDA", "Equipe", 112);
  grade->AddColumn("DESCRICAO", "Descrição", 495);
  TF_Listagem5 listagem5(nullptr);
  listagem5.CriaRelatorio(grade);
  EXPECT_FALSE(listagem5.QuickRep().pageSetup().landscape());
  const auto& e = listagem5.DetailBand1->elements();
  ASSERT_EQ(e.size(), 2u);
  EXPECT_TRUE(e[0]->alignment() & Qt::AlignRight) << "a number";
  EXPECT_TRUE(e[1]->alignment() & Qt::AlignLeft) << "a text, from a data grid";
  EXPECT_EQ(listagem5.QRLabel5->left(), 393);

  TF_Listagem vazia(nullptr);
  TDBGrid semDados(nullptr, "SemDados");
  vazia.CriaRelatorio(&semDados);
  EXPECT_TRUE(vazia.ColumnHeaderBand1->elements().empty());
}

TEST_F(Listings, TheTeamListPrintsToPdf) {
  host->setCompany(1);
  TF_Equipe* lista = nullptr;
  Application->CreateForm(lista);
  lista->FormShow(nullptr);
  TF_Listagem listagem(nullptr);
  listagem.CriaRelatorio(lista->DBGrid1);
  listagem.QRLabel1->setCaption("Listagem " + lista->Caption());
  QTemporaryDir dir;
  const QString pdf = dir.filePath("equipes.pdf");
  listagem.QuickRep().writePdf(pdf);
  delete lista;
  const QString saida = testsupport::toolOutput("pdftotext", {"-layout", pdf, "-"});
  for (const char* esperado :
       {"Listagem Equipe de Vendas", "Equipe", "Descrição", "EQUIPE SUL", "EQUIPE ATACADO",
        "ZELTA - Sistemas Corporativos", "Emissão:", "Página:"})
    EXPECT_TRUE(saida.contains(QString::fromUtf8(esperado))) << esperado << "\n"
                                                             << saida.toStdString();
  EXPECT_TRUE(listagem.QRImage1->tag() == 1 && !listagem.QRImage1->picture().isNull())
      << "the company's logo, loaded once";
}

// The listing reads the team list's rows without dragging its grid along: the grid on screen
// stays on the clerk's row while the pages are made, and the list's cursor is back there after.
TEST_F(Listings, TheListingLeavesTheListWhereItWas) {
  host->setCompany(1);
  TF_Equipe* lista = nullptr;
  Application->CreateForm(lista);
  lista->Show();
  QApplication::processEvents();
  TDataSet& equipes = *lista->Q_Equipe;
  ASSERT_GE(equipes.RecordCount(), 3);
  equipes.First();
  equipes.Next();
  const int linha = equipes.RecNo();
  int seguidas = 0;
  QObject::connect(lista->DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged,
                   [&] { ++seguidas; });
  TF_Listagem listagem(nullptr);
  listagem.CriaRelatorio(lista->DBGrid1);
  bool desligados = true;
  int seguidasLendo = 0;
  listagem.DetailBand1->setBeforePrint([&](report::Band&, bool&) {
    desligados = desligados && equipes.ControlsDisabled();
    seguidasLendo = seguidas;
  });
  EXPECT_GE(listagem.QuickRep().layout().count(), 1);
  EXPECT_TRUE(desligados) << "rows were read with the grid attached";
  EXPECT_EQ(seguidasLendo, 0) << "the grid followed the rows the report read";
  EXPECT_EQ(equipes.RecNo(), linha);
  EXPECT_FALSE(equipes.ControlsDisabled());
  EXPECT_EQ(lista->DBGrid1->currentIndex().row(), linha - 1);
  delete lista;
}

// The list form's print opens the pack's preview: maximized, at a zoom a clerk reads, titled as
// the listing; both listing bases open it alike.
TEST_F(Listings, ThePreviewOpensMaximizedAndReadable) {
  host->setCompany(1);
  TF_Equipe* lista = nullptr;
  Application->CreateForm(lista);
  lista->FormShow(nullptr);
  struct Visto {
    bool maximizado = false;
    int zoom = 0;
    QString titulo;
  };
  const auto previa = [](Visto& v) {
    return [&v](QWidget* w) {
      v.maximizado = w->isMaximized();
      v.titulo = w->windowTitle();
      if (auto* viewer = w->findChild<report::Viewer*>()) v.zoom = viewer->zoomPercentage();
      w->close();
    };
  };
  Visto daLista;
  {
    testsupport::WhenVisible visto("PreviewWindow", previa(daLista));
    lista->B_PrintClick(nullptr);
    EXPECT_TRUE(*visto);
  }
  EXPECT_TRUE(daLista.maximizado);
  EXPECT_GE(daLista.zoom, vcl::PreviewZoom::kReadable);
  EXPECT_EQ(daLista.titulo, "Listagem Equipe de Vendas");
  Visto daSegunda;
  {
    TF_Listagem5 listagem5(nullptr);
    listagem5.CriaRelatorio(lista->DBGrid1);
    testsupport::WhenVisible visto("PreviewWindow", previa(daSegunda));
    listagem5.Preview();
    EXPECT_TRUE(*visto);
  }
  delete lista;
  EXPECT_TRUE(daSegunda.maximizado);
  EXPECT_GE(daSegunda.zoom, vcl::PreviewZoom::kReadable);
  EXPECT_EQ(daSegunda.titulo, "Visualização");
}

}  // namespace
