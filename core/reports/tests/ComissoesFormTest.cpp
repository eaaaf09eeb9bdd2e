#include <QBuffer>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>

#include "CommissionsFixture.h"
#include "core/C_PesquisaGlobal5.h"
#include "core/U_Preview.h"
#include "report/Elements.h"
#include "vcl/Guard.h"
#include "zdb/Value.h"

namespace {

struct CasoDatas {
  const char* nome;
  const char* inicio;
  const char* fim;
  const char* mensagem;  // nullptr: the report runs
};

const CasoDatas kDatas[] = {
    {"InicioVazio", "", "31/03/2026", "Informe a Data do Faturamento!"},
    {"FimVazio", "01/03/2026", "", "Informe a Data do Faturamento!"},
    {"FimAntesDoInicio", "31/03/2026", "01/03/2026",
     "Data Inicial do Faturamento não pode ser maior que a final!"},
    {"MesmoDia", "10/03/2026", "10/03/2026", nullptr},
    {"SemDados", "01/01/2020", "31/01/2020", "Não Existe Dados para Exibição"},
};

}  // namespace

class CommissionDates : public CommissionsFixture,
                        public ::testing::WithParamInterface<CasoDatas> {};

// Each message stops the action silently; the next click runs again (the guard let go).
TEST_P(CommissionDates, MessageOrReport) {
  const CasoDatas& c = GetParam();
  QTemporaryDir dir;
  form->edtDataFatIni->SetText(QString::fromUtf8(c.inicio));
  form->edtDataFatFim->SetText(QString::fromUtf8(c.fim));
  if (c.mensagem) {
    dialogs.answer(mrOk);
    vcl::guarded(form->B_Imprime, [&] { form->B_Imprime->Click(); });
  } else {
    imprime(dir.filePath("r.pdf"));
  }
  EXPECT_EQ(dialogs.pending(), 0);
  if (c.mensagem) {
    EXPECT_EQ(ultimaMensagem(), QString::fromUtf8(c.mensagem));
    EXPECT_FALSE(QFile::exists(dir.filePath("r.pdf")));
  } else {
    EXPECT_TRUE(QFile::exists(dir.filePath("r.pdf")));
  }
  EXPECT_FALSE(form->AcaoEmAndamento());
  form->edtDataFatIni->SetText(QStringLiteral("01/03/2026"));
  form->edtDataFatFim->SetText(QStringLiteral("31/03/2026"));
  imprime(dir.filePath("depois.pdf"));
  EXPECT_TRUE(QFile::exists(dir.filePath("depois.pdf")));
}

INSTANTIATE_TEST_SUITE_P(Form, CommissionDates, ::testing::ValuesIn(kDatas),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(CommissionsFixture, DatesCutToTheDayInTheParameters) {
  QTemporaryDir dir;
  form->edtDataFatIni->SetDate(TDateTime(46082.75));  // 01/03/2026 18:00
  form->edtDataFatFim->SetDate(TDateTime(46112.5));   // 31/03/2026 12:00
  imprime(dir.filePath("r.pdf"));
  EXPECT_EQ(form->Q_Relatorio->ParamByName("data_inicial").AsDateTime(), TDateTime(46082));
  EXPECT_EQ(form->Q_Relatorio->ParamByName("data_final").AsDateTime(), TDateTime(46112));
  EXPECT_EQ(form->QResumo->ParamByName("data_final").AsDateTime(), TDateTime(46112));
  EXPECT_EQ(form->QResumo->ParamByName("codigo_empresa").AsFloat(), 1.0);
  EXPECT_EQ(form->Q_Relatorio->ParamByName("filtrar_equipe").AsInteger(), 0);
  EXPECT_EQ(form->Q_Relatorio->RecordCount(), 5);
  EXPECT_EQ(form->QResumo->RecordCount(), 2);
}

// Blank lines set no filter; " 12 " and "12" are stored as the same text, twice.
TEST_F(CommissionsFixture, TeamsMemo) {
  QTemporaryDir dir;
  form->mmEquipe->SetText(QStringLiteral("   \r\n\r\n \t "));
  imprime(dir.filePath("todas.pdf"));
  EXPECT_EQ(chave10(), 0);
  EXPECT_EQ(form->v_equipes_cabecalho, QStringLiteral("< Todas >"));
  EXPECT_EQ(form->ppRelatorio->elementAs<report::Label>("ppEquipes").caption(), "< Todas >");
  EXPECT_EQ(form->Q_Relatorio->ParamByName("filtrar_equipe").AsInteger(), 0);
  form->mmEquipeExit(form->mmEquipe);
  EXPECT_EQ(form->lnlEquipeVenda->Caption(), QStringLiteral("<Todas>"));

  form->mmEquipe->SetText(QStringLiteral(" 12 \r\n12"));
  dialogs.answer(mrOk);
  imprime(dir.filePath("doze.pdf"));
  EXPECT_EQ(equipesGravadas("12"), 2);
  EXPECT_EQ(chave10(), 2);
  EXPECT_EQ(form->v_equipes_cabecalho, QStringLiteral("12, 12"));
  EXPECT_EQ(form->Q_Relatorio->ParamByName("filtrar_equipe").AsInteger(), 1);
  EXPECT_EQ(ultimaMensagem(), QStringLiteral("Não Existe Dados para Exibição"));
  form->mmEquipeExit(form->mmEquipe);
  EXPECT_EQ(form->lnlEquipeVenda->Caption(), QString());

  form->mmEquipe->SetText(QStringLiteral("10"));
  imprime(dir.filePath("dez.pdf"));
  EXPECT_EQ(form->Q_Relatorio->RecordCount(), 5);
}

TEST_F(CommissionsFixture, AgentCheck) {
  host->clearStatementLog();
  form->edtRep->SetValue(0);
  form->edtRepExit(form->edtRep);
  EXPECT_EQ(form->lblRep->Caption(), QStringLiteral("< Todos >"));
  EXPECT_EQ(enviados("PRG# 344"), 0);

  form->edtRep->SetValue(101);
  form->edtRepExit(form->edtRep);
  EXPECT_EQ(form->lblRep->Caption(), QStringLiteral("ANA PAULA FERREIRA"));
  EXPECT_EQ(enviados("PRG# 344"), 1);

  // No visible order of company 1: the warning, back to 0, the focus stays.
  form->edtRep->SetValue(999);
  dialogs.answer(mrOk);
  form->edtRepExit(form->edtRep);
  EXPECT_EQ(dialogs.last().type, mtWarning);
  EXPECT_EQ(dialogs.last().text, QStringLiteral("Representante Inválido! Não Cadastrado no "
                                                "Sistema ou não pertence a esta equipe!"));
  EXPECT_EQ(form->edtRep->Value(), 0.0);
  EXPECT_EQ(form->lblRep->Caption(), QString());
  EXPECT_EQ(form->ActiveControl(), form->edtRep);
}

// The guard leaves the agent field first, so the check runs before the report.
TEST_F(CommissionsFixture, GuardLeavesTheFieldFirst) {
  QTemporaryDir dir;
  form->edtRep->SetFocus();
  form->edtRep->SetValue(102);
  imprime(dir.filePath("r.pdf"));
  EXPECT_EQ(form->lblRep->Caption(), QStringLiteral("CARLOS EDUARDO SOUZA"));
  EXPECT_EQ(form->Q_Relatorio->ParamByName("codigo_representante").AsFloat(), 102.0);
  EXPECT_EQ(form->Q_Relatorio->RecordCount(), 2);
}

namespace {

// Clicks both report buttons again while the print dialog of the first click is up.
class Reentrante : public vcl::DialogRecorder {
 public:
  TF_RComissoesFaturamentoLiquidacao* form = nullptr;
  int impressoes = 0;
  vcl::DialogAnswer ask(const vcl::DialogRequest& r) override {
    if (r.kind == vcl::DialogRequest::Print) {
      ++impressoes;
      vcl::guarded(form->B_Visualiza, [&] { form->B_Visualiza->Click(); });
      vcl::guarded(form->B_Imprime, [&] { form->B_Imprime->Click(); });
    }
    return DialogRecorder::ask(r);
  }
};

}  // namespace

TEST_F(CommissionsFixture, SecondClickRefused) {
  Reentrante r;
  r.form = form;
  vcl::setDialogProvider(&r);
  QTemporaryDir dir;
  r.answerPrintToFile(dir.filePath("r.pdf"));
  vcl::guarded(form->B_Imprime, [&] { form->B_Imprime->Click(); });
  vcl::setDialogProvider(&dialogs);
  EXPECT_EQ(r.impressoes, 1);
  EXPECT_EQ(r.unanswered(), 0);
  EXPECT_TRUE(QFile::exists(dir.filePath("r.pdf")));
  EXPECT_FALSE(form->AcaoEmAndamento());
}

TEST(TaxaGeral, RoundsHalfAwayFromZero) {
  EXPECT_EQ(TaxaGeral(10, 300), QStringLiteral("3,33"));
  EXPECT_EQ(TaxaGeral(1, 8), QStringLiteral("12,50"));
  EXPECT_EQ(TaxaGeral(0, 0), QStringLiteral("0,00"));
  EXPECT_EQ(TaxaGeral(5, 0), QStringLiteral("0,00"));
  EXPECT_EQ(TaxaGeral(12345, 1000), QStringLiteral("1.234,50"));
  // Receipts that cancel out, added in floating point as the summary's total adds them.
  volatile double recebido = 2632.28, comissao = 131.614;
  recebido = recebido + 1406.36 - 4038.64;
  comissao = comissao + 70.318 - 201.932;
  ASSERT_NE(recebido, 0.0);
  EXPECT_EQ(TaxaGeral(comissao, recebido), QStringLiteral("0,00"));
  EXPECT_EQ(TaxaGeral(0.01, 0.01), QStringLiteral("100,00"));
}

// "&Visualiza" shows the report in the preview, which is released once closed.
TEST_F(CommissionsFixture, ShowsInThePreview) {
  int paginas = 0;
  bool executado = false;
  QTimer::singleShot(0, [&] {
    TF_Preview* p = F_Preview;
    ASSERT_TRUE(p && p->isVisible());
    p->NumEdit1Enter(p->NumEdit1);
    executado = p->Executado();
    paginas = p->ppViewer1->pageCount();
    p->Close();
  });
  vcl::guarded(form->B_Visualiza, [&] { form->B_Visualiza->Click(); });
  EXPECT_TRUE(executado);
  EXPECT_EQ(paginas, 1);
  EXPECT_EQ(form->ppRelatorio->deviceType(), report::DeviceType::Screen);
  EXPECT_TRUE(form->ppRelatorio->allowPrintToFile());
  QCoreApplication::processEvents();
  EXPECT_TRUE(F_Preview.isNull());
}

// The team look-up adds the chosen code as the memo's last line; the agent look-up, with the
// memo's teams under key 10, fills the agent and runs the check.
TEST_F(CommissionsFixture, TeamAndAgentLookups) {
  auto confirma = [] {
    QTimer::singleShot(0, [] {
      if (F_PesquisaGlobal5 && F_PesquisaGlobal5->isVisible())
        vcl::guarded(F_PesquisaGlobal5->B_OK, [] { F_PesquisaGlobal5->B_OK->Click(); });
    });
  };
  form->mmEquipe->SetText(QStringLiteral("20"));
  confirma();
  vcl::guarded(form->SpeedButton1, [&] { form->SpeedButton1->Click(); });
  // ANA's teams by code: 5, 10, 20; the first row is confirmed.
  EXPECT_EQ(form->mmEquipe->Lines().toStringList(), QStringList({"20", "5"}));
  EXPECT_EQ(form->lnlEquipeVenda->Caption(), QString());

  form->mmEquipe->SetText(QStringLiteral("10"));
  confirma();
  vcl::guarded(form->B_Agente, [&] { form->B_Agente->Click(); });
  EXPECT_EQ(equipesGravadas("10"), 1);
  EXPECT_EQ(form->edtRep->Value(), 101.0);
  EXPECT_EQ(form->lblRep->Caption(), QStringLiteral("ANA PAULA FERREIRA"));
}

// The header's company and logo are those of the figures: the box's company, or the list's
// first one when the session's company has no sales parameters and the box shows none.
TEST_F(CommissionsFixture, CompanyHeaderFromTheFigures) {
  const QSize tamanhos[] = {{4, 3}, {5, 3}, {6, 3}};
  for (int empresa = 1; empresa <= 3; ++empresa) {
    QImage logo(tamanhos[empresa - 1], QImage::Format_RGB32);
    logo.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    host->execute(
        QStringLiteral("update zelta_fis.empresa set logotipo = :l where codigo_empresa = :e"),
        {{QStringLiteral("l"), zdb::blobValue(png)}, {QStringLiteral("e"), empresa}});
  }
  const struct {
    int sessao;
    int escolhida;      // 0: the box as the form opened
    const char* texto;  // the company box
    const char* cabecalho;
    QSize logo;
  } casos[] = {
      {1, 0, "( 01) ZELTA ALIMENTOS LTDA", "( 01) ZELTA ALIMENTOS LTDA", {4, 3}},
      {3, 0, "", "( 01) ZELTA ALIMENTOS LTDA", {4, 3}},
      {1, 2, "( 02) frigorífico sul ltda", "( 02) frigorífico sul ltda", {5, 3}},
  };
  QTemporaryDir dir;
  for (const auto& c : casos) {
    host->setCompany(c.sessao);
    form->FormShow(form);
    form->edtDataFatIni->SetText(QStringLiteral("01/03/2026"));
    form->edtDataFatFim->SetText(QStringLiteral("31/03/2026"));
    if (c.escolhida) form->cmbEmpresa->SetKeyValue(Variant(int32_t(c.escolhida)));
    EXPECT_EQ(form->cmbEmpresa->Text(), QString::fromUtf8(c.texto)) << c.sessao;
    imprime(dir.filePath("r.pdf"));
    const double figuras = form->Q_Relatorio->ParamByName("codigo_empresa").AsFloat();
    EXPECT_EQ(form->ppRelatorio->elementAs<report::Label>("ppEmpresa").caption(),
              QString::fromUtf8(c.cabecalho))
        << "figures of company " << figuras;
    EXPECT_EQ(form->ppRelatorio->elementAs<report::Image>("ppImage1").picture().size(), c.logo)
        << "figures of company " << figuras;
  }
}
