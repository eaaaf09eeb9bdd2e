// Layout of ppRelatorio and its band events.
#include <QColor>

#include "core/U_ZELTA.h"
#include "reports/U_RComissoesFaturamentoLiquidacao.h"
#include "rtl/Format.h"

using namespace report;

namespace {

// Frame lines of the column grid, in millimetres from the left margin.
const double kGrade[] = {0, 134.3, 151.0, 169.0, 187.4, 203.8, 221.7, 242.8, 255.1, 266.2, 284.0};

struct Coluna {
  const char* campo;
  double esquerda, direita;
  Qt::Alignment alinhamento;
  double pontos;
  const char* formato;
  const char* titulo;
};
const char* const kQtde = "#,0.000;-#,0.000";
const char* const kValor = "#,0.00;-#,0.00";
const Coluna kColunas[] = {
    {"EQUIPE", 1.3, 65.6, Qt::AlignLeft, 8, "", "Equipe"},
    {"AGENTE", 67.2, 131.0, Qt::AlignLeft, 8, "", "Agente"},
    {"QUANTIDADE_FATURADO", 136.5, 150.5, Qt::AlignRight, 7, kQtde, "Qtde"},
    {"PESO_FATURADO", 152.7, 168.3, Qt::AlignRight, 7, kValor, "Peso"},
    {"VALOR_FATURADO", 170.1, 185.7, Qt::AlignRight, 7, kValor, "Valor"},
    {"QUANTIDADE_RECEBIDO", 188.1, 202.9, Qt::AlignRight, 7, kQtde, "Qtde"},
    {"PESO_RECEBIDO", 204.5, 221.2, Qt::AlignRight, 7, kValor, "Peso"},
    {"VALOR_RECEBIDO", 223.3, 239.7, Qt::AlignRight, 7, kValor, "Valor"},
    {"NUMERO_TABELA", 243.3, 253.9, Qt::AlignHCenter, 7, "", "Tabela"},
    {"ALIQUOTA_COMISSAO", 256.6, 264.8, Qt::AlignRight, 7, kValor, "%"},
    {"VALOR_COMISSAO", 267.7, 283.1, Qt::AlignRight, 7, kValor, "Valor"},
};
// Columns summed in the group footers and the summary (0-based): 3 to 8 and 11.
const int kSomadas[] = {2, 3, 4, 5, 6, 7, 10};

FontSpec fonte(double pontos, bool negrito = false, bool italico = false) {
  FontSpec f;
  f.family = QStringLiteral("Arial");
  f.size = pontos;
  f.bold = negrito;
  f.italic = italico;
  return f;
}

// Height of one line of text at this size, in millimetres.
double alturaTexto(double pontos) {
  return pontos * 25.4 / 72.0 * 1.2;
}

Line& linhaH(Band& b, const QString& nome, double x, double topo, double largura) {
  auto& l = b.add<Line>(nome);
  l.setPosition(Line::Position::Top);
  l.setWeight(0.75);
  l.setBounds(mm(x), mm(topo), mm(largura), pt(0.75));
  return l;
}

Line& linhaV(Band& b, const QString& nome, double x, double topo, double altura) {
  auto& l = b.add<Line>(nome);
  l.setPosition(Line::Position::Left);
  l.setWeight(0.75);
  l.setBounds(mm(x), mm(topo), pt(0.75), mm(altura));
  return l;
}

Label& rotulo(Band& b, const QString& nome, const QString& texto, double x, double topo,
              double largura, const FontSpec& f, Qt::Alignment a = Qt::AlignLeft) {
  auto& l = b.add<Label>(nome);
  l.setCaption(texto);
  l.setFont(f);
  l.setAlignment(a | Qt::AlignTop);
  l.setBounds(mm(x), mm(topo), mm(largura), mm(alturaTexto(f.size)));
  return l;
}

void campo(Band& b, const QString& nome, Pipeline* p, const Coluna& c, double topo = 0,
           bool negrito = false) {
  auto& t = b.add<DBText>(nome);
  t.setPipeline(p);
  t.setFieldName(QString::fromLatin1(c.campo));
  t.setDisplayFormat(QString::fromLatin1(c.formato));
  t.setFont(fonte(c.pontos, negrito));
  t.setAlignment(c.alinhamento | Qt::AlignTop);
  t.setBounds(mm(c.esquerda), mm(topo), mm(c.direita - c.esquerda), mm(alturaTexto(c.pontos)));
}

DBCalc& soma(Band& b, const QString& nome, Pipeline* p, const Coluna& c, Group* grupo, double topo,
             double esquerda = -1) {
  auto& s = b.add<DBCalc>(nome);
  s.setPipeline(p);
  s.setFieldName(QString::fromLatin1(c.campo));
  s.setDisplayFormat(QString::fromLatin1(c.formato));
  s.setResetGroup(grupo);
  s.setFont(fonte(7, true));
  s.setAlignment(Qt::AlignRight | Qt::AlignTop);
  const double x = esquerda < 0 ? c.esquerda : esquerda;
  s.setBounds(mm(x), mm(topo), mm(c.direita - x), mm(alturaTexto(7)));
  return s;
}

}  // namespace

void TF_RComissoesFaturamentoLiquidacao::MontaRelatorio() {
  ppRelatorio = std::make_unique<TppReport>(QStringLiteral("ppRelatorio"));
  TppReport& r = *ppRelatorio;
  r.setReportTitle(QStringLiteral("Relatório Análise Comissões Faturamento x Liquidação"));
  r.pageSetup().setPaper(QPageSize::A4);
  r.pageSetup().setOrientation(PageSetup::Orientation::Landscape);
  r.pageSetup().setMarginsMm(6.35, 6.35, 6.35, 6.35);
  r.setAllowPrintToFile(true);
  r.pdfSettings().imageCompressionLevel = 25;
  r.setDefaultFileName(QStringLiteral("($MyDocuments)\\Report.pdf"));
  r.setPipeline(ppBDERelatorio.get());
  Pipeline* dados = ppBDERelatorio.get();
  const double largura = toMm(r.bandWidth());

  // Page header with the column header.
  Band& cab = r.pageHeader();
  cab.setName(QStringLiteral("ppHeaderBand1"));
  cab.setHeight(mm(47.4));
  auto& logo = cab.add<Image>(QStringLiteral("ppImage1"));
  logo.setStretch(true);
  logo.setBounds(mm(0.3), mm(0.8), mm(36.5), mm(13.2));
  rotulo(cab, QStringLiteral("ppTitulo"),
         QStringLiteral("Relatório Análise Comissões Faturamento x Liquidação"), 84.4, 8.2, 200,
         fonte(14, true), Qt::AlignRight);
  linhaH(cab, QStringLiteral("ppLinhaTitulo"), 0, 14.8, largura);
  const struct {
    const char* nome;
    const char* titulo;
    double topo;
  } filtros[] = {{"ppEmpresa", "Empresa:", 17.2},
                 {"ppAgente", "Agente:", 22.0},
                 {"ppPeriodo", "Período:", 26.5},
                 {"ppEquipes", "Equipes:", 31.0}};
  for (const auto& f : filtros) {
    rotulo(cab, QStringLiteral("%1Titulo").arg(QLatin1String(f.nome)), QString::fromUtf8(f.titulo),
           0, f.topo, 27.3, fonte(8, false, true), Qt::AlignRight);
    rotulo(cab, QString::fromLatin1(f.nome), QString(), 28.8, f.topo, 230, fonte(8, false, true));
  }
  auto& fundo = cab.add<Shape>(QStringLiteral("ppShapeCodigo"));
  fundo.setOutline(false);
  fundo.setFillColor(QColor(0xC0, 0xC0, 0xC0));
  fundo.setBounds(mm(271.5), mm(32.0), mm(13.2), mm(5.8));
  rotulo(cab, QStringLiteral("ppCodigo"), QStringLiteral("VEN111"), 271.5, 33.2, 13.2,
         fonte(9, true), Qt::AlignHCenter);
  linhaH(cab, QStringLiteral("ppLinhaCabecalho1"), 0, 37.6, largura);
  linhaH(cab, QStringLiteral("ppLinhaCabecalho2"), 135.2, 42.9, 283.9 - 135.2);
  linhaH(cab, QStringLiteral("ppLinhaCabecalho3"), 0, 47.1, largura);
  const struct {
    const char* titulo;
    double de, ate;
  } grupos[] = {{"Faturado", 134.3, 187.4}, {"Recebido", 187.4, 242.8}, {"Comissão", 242.8, 284.0}};
  int n = 0;
  for (const auto& g : grupos)
    rotulo(cab, QStringLiteral("ppGrupo%1").arg(++n), QString::fromUtf8(g.titulo), g.de, 38.6,
           g.ate - g.de, fonte(8, true), Qt::AlignHCenter);
  n = 0;
  for (const Coluna& c : kColunas)
    rotulo(cab, QStringLiteral("ppTituloColuna%1").arg(++n), QString::fromUtf8(c.titulo),
           c.esquerda, 43.6, c.direita - c.esquerda, fonte(8, true), c.alinhamento);
  n = 0;
  for (double x : kGrade) {
    const bool inteira = x == 0 || x == 134.3 || x == 187.4 || x == 242.8 || x == 284.0;
    linhaV(cab, QStringLiteral("ppGradeCabecalho%1").arg(++n), x, inteira ? 37.6 : 42.9,
           inteira ? 9.5 : 4.2);
  }
  cab.setBeforePrint([this](Band&, bool&) { ppHeaderBand1BeforePrint(); });

  // Groups: the team footer never alone at a page's foot; an agent's rows on one page.
  Group& equipe = r.addGroup(QStringLiteral("ppGroupEquipe"), QStringLiteral("ID_EQUIPE_VENDA"));
  equipe.setKeepFooterWithRows(true);
  Group& agente = r.addGroup(QStringLiteral("ppGroupAgente"), QStringLiteral("AGENTE"));
  agente.setKeepTogether(true);

  Band& det = r.detail();
  det.setName(QStringLiteral("ppDetailBand1"));
  det.setHeight(mm(3.7));
  det.setStretch(true);
  n = 0;
  for (const Coluna& c : kColunas)
    campo(det, QStringLiteral("ppDB%1").arg(QLatin1String(c.campo)), dados, c);
  n = 0;
  for (double x : kGrade) {
    Line& l = linhaV(det, QStringLiteral("ppGradeDetalhe%1").arg(++n), x, 0, 3.7);
    l.setParentHeight(true);
  }
  det.setBeforePrint([this](Band&, bool&) { ppDetailBand1BeforePrint(); });

  Band& rodAgente = agente.footer();
  rodAgente.setName(QStringLiteral("ppGroupFooterAgente"));
  rodAgente.setHeight(mm(5.3));
  for (int i : kSomadas) {
    const Coluna& c = kColunas[i];
    soma(rodAgente, QStringLiteral("ppSomaAgente%1").arg(QLatin1String(c.campo)), dados, c, &agente,
         0.3);
    linhaH(rodAgente, QStringLiteral("ppTracoAgente%1").arg(QLatin1String(c.campo)),
           c.direita - 7.7, 0, 7.7);
  }
  n = 0;
  for (double x : kGrade)
    linhaV(rodAgente, QStringLiteral("ppGradeAgente%1").arg(++n), x, 0, 5.3);

  Band& rodEquipe = equipe.footer();
  rodEquipe.setName(QStringLiteral("ppGroupFooterEquipe"));
  rodEquipe.setHeight(mm(4.8));
  for (int i : kSomadas) {
    const Coluna& c = kColunas[i];
    soma(rodEquipe, QStringLiteral("ppSomaEquipe%1").arg(QLatin1String(c.campo)), dados, c, &equipe,
         0.6, i == 10 ? 261.1 : -1);
  }
  linhaH(rodEquipe, QStringLiteral("ppLinhaEquipeTopo"), 0, 0, largura);
  linhaH(rodEquipe, QStringLiteral("ppLinhaEquipeBase"), 0, 4.8 - toMm(pt(0.75)), largura);
  n = 0;
  for (double x : {0.0, 134.3, 151.0, 169.0, 187.4, 203.8, 221.7, 255.1, 284.0})
    linhaV(rodEquipe, QStringLiteral("ppGradeEquipe%1").arg(++n), x, 0, 4.8);

  Band& rod = r.pageFooter();
  rod.setName(QStringLiteral("ppFooterBand1"));
  rod.setHeight(mm(4.2));
  linhaH(rod, QStringLiteral("ppLinhaRodape"), 0, 0, largura);
  rotulo(rod, QStringLiteral("ppSoftware"), QStringLiteral("CORVANTA - Software"), 0, 0.4, 60,
         fonte(8));
  rotulo(rod, QStringLiteral("ppUsuarioTitulo"), QStringLiteral("Usuário:"), 104.3, 0.4, 14,
         fonte(8));
  auto& usuario = rod.add<DBText>(QStringLiteral("ppDBUSUARIO"));
  usuario.setPipeline(dados);
  usuario.setFieldName(QStringLiteral("USUARIO"));
  usuario.setFont(fonte(8));
  usuario.setBounds(mm(118.5), mm(0.4), mm(60), mm(alturaTexto(8)));
  auto& quando = rod.add<SystemVariable>(QStringLiteral("ppDataHora"));
  quando.setType(SystemVariable::Type::PrintDateTime);
  quando.setDisplayFormat(QStringLiteral("dd/mm/yyyy hh:nn"));
  quando.setFont(fonte(8));
  // Ends where "Página 99 de 99" would begin, the page description ending at the margin.
  quando.setAlignment(Qt::AlignRight | (quando.alignment() & Qt::AlignVertical_Mask));
  quando.setBounds(mm(236), mm(0.4), mm(26), mm(alturaTexto(8)));
  auto& pagina = rod.add<SystemVariable>(QStringLiteral("ppPagina"));
  pagina.setType(SystemVariable::Type::PageSetDesc);
  // Grows to the left from the band's right edge, so "Página N de M" stays on the paper.
  pagina.setAutoSize(true);
  pagina.setAlignment(Qt::AlignRight | (pagina.alignment() & Qt::AlignVertical_Mask));
  pagina.setFont(fonte(8));
  pagina.setBounds(mm(273.5), mm(0.4), mm(largura - 273.5), mm(alturaTexto(8)));

  // Summary: the sub-report per price table.
  Band& resumo = r.summary();
  resumo.setName(QStringLiteral("ppSummaryBand1"));
  resumo.setHeight(mm(2.4));
  resumo.setStretch(true);
  auto& sub = resumo.add<SubReport>(QStringLiteral("ppSubReport1"));
  sub.setBounds(0, mm(2.4), mm(largura), 0);
  Section& s = sub.section();
  Pipeline* linhas = ppBDEPipelineResumo.get();
  s.setPipeline(linhas);
  Band& titulo = s.title();
  titulo.setName(QStringLiteral("ppTitleBand2"));
  titulo.setHeight(mm(11.1));
  linhaH(titulo, QStringLiteral("ppLinhaResumo1"), 0, 4.7, largura);
  linhaH(titulo, QStringLiteral("ppLinhaResumo2"), 0, 10.8, largura);
  rotulo(titulo, QStringLiteral("ppResumo"), QStringLiteral("Resumo"), 1.3, 5.6, 30,
         fonte(8, true));
  Band& detResumo = s.detail();
  detResumo.setName(QStringLiteral("ppDetailBand2"));
  detResumo.setHeight(mm(3.7));
  for (int i : {2, 3, 4, 5, 6, 7, 8, 9, 10})
    campo(detResumo, QStringLiteral("ppResumo%1").arg(QLatin1String(kColunas[i].campo)), linhas,
          kColunas[i]);
  n = 0;
  for (double x : kGrade)
    if (x != 0 && x != 284.0)
      linhaV(detResumo, QStringLiteral("ppGradeResumo%1").arg(++n), x, 0, 3.7);
  Band& total = s.summary();
  total.setName(QStringLiteral("ppSummaryBand2"));
  total.setHeight(mm(21.4));
  linhaH(total, QStringLiteral("ppLinhaTotal1"), 0, 0, largura);
  linhaH(total, QStringLiteral("ppLinhaTotal2"), 0, 8.7, largura);
  linhaH(total, QStringLiteral("ppLinhaTotal3"), 0, 14.6, largura);
  rotulo(total, QStringLiteral("ppTotalGeral"), QStringLiteral("Total Geral:"), 5.6, 9.8, 30,
         fonte(8, true));
  for (int i : kSomadas)
    soma(total, QStringLiteral("ppTotal%1").arg(QLatin1String(kColunas[i].campo)), linhas,
         kColunas[i], nullptr, 9.8);
  const Coluna& taxa = kColunas[9];
  rotulo(total, QStringLiteral("ppTaxaGeral"), QString(), taxa.esquerda, 9.8,
         taxa.direita - taxa.esquerda, fonte(7, true), Qt::AlignRight);
  total.setBeforePrint([this](Band&, bool&) { ppSummaryBand2BeforePrint(); });
}

void TF_RComissoesFaturamentoLiquidacao::ppHeaderBand1BeforePrint() {
  TppReport& r = *ppRelatorio;
  const QImage logo = LogotipoEmpresa(m_empresaRelatorio);
  auto& imagem = r.elementAs<Image>(QStringLiteral("ppImage1"));
  if (logo.isNull())
    imagem.clearPicture();
  else
    imagem.setPicture(logo);
  r.elementAs<Label>(QStringLiteral("ppEmpresa")).setCaption(m_nomeEmpresaRelatorio);
  r.elementAs<Label>(QStringLiteral("ppAgente"))
      .setCaption(edtRep->Text() + QLatin1Char(' ') + lblRep->Caption());
  r.elementAs<Label>(QStringLiteral("ppPeriodo"))
      .setCaption(edtDataFatIni->Text() + QStringLiteral(" a ") + edtDataFatFim->Text());
}

void TF_RComissoesFaturamentoLiquidacao::ppDetailBand1BeforePrint() {
  const int aliquotas = ppBDERelatorio->value(QStringLiteral("QUANTIDADE_ALIQUOTAS")).AsInteger();
  ppRelatorio->body().group(QStringLiteral("ppGroupAgente"))->footer().setVisible(aliquotas > 1);
}

void TF_RComissoesFaturamentoLiquidacao::ppSummaryBand2BeforePrint() {
  TppReport& r = *ppRelatorio;
  const double comissao = r.elementAs<DBCalc>(QStringLiteral("ppTotalVALOR_COMISSAO")).value();
  const double recebido = r.elementAs<DBCalc>(QStringLiteral("ppTotalVALOR_RECEBIDO")).value();
  r.elementAs<Label>(QStringLiteral("ppTaxaGeral")).setCaption(TaxaGeral(comissao, recebido));
}
