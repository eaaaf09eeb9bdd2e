#include "core/U_ProcessarContabilizacaoInconsistencia.h"

#include "CoreStatements.h"
#include "core/U_ZELTA.h"
#include "rtl/Format.h"

namespace {

// Rows of a dataset as the report reads them; the report never opens or closes it.
class DataSetPipeline : public report::Pipeline {
 public:
  explicit DataSetPipeline(TDataSet& dataSet) : m_dataSet(dataSet) {}
  void first() override {
    m_dataSet.First();
    m_eof = m_dataSet.IsEmpty();
  }
  void next() override {
    m_dataSet.Next();
    m_eof = m_dataSet.Eof();
  }
  void prior() override {
    m_dataSet.Prior();
    m_eof = false;
  }
  bool eof() const override { return m_eof || !m_dataSet.Active(); }
  int recordCount() const override { return m_dataSet.Active() ? m_dataSet.RecordCount() : 0; }
  Variant value(const QString& field) const override {
    if (!m_dataSet.Active() || m_dataSet.IsEmpty()) return Variant::Null();
    return m_dataSet.FieldByName(field).AsVariant();
  }
  bool hasField(const QString& field) const override {
    return m_dataSet.FindField(field) != nullptr;
  }

 private:
  TDataSet& m_dataSet;
  bool m_eof = true;
};

using report::mm;

report::FontSpec fonte(double size, bool bold = false, bool italic = false) {
  report::FontSpec f;
  f.size = size;
  f.bold = bold;
  f.italic = italic;
  return f;
}

report::Label& rotulo(report::Band& band, const QString& name, const QString& caption,
                      double leftMm, double topMm, const report::FontSpec& font) {
  auto& l = band.add<report::Label>(name);
  l.setCaption(caption);
  l.setFont(font);
  l.setAutoSize(true);
  l.setBounds(mm(leftMm), mm(topMm), mm(20), mm(4.5));
  return l;
}

report::Line& regua(report::Band& band, const QString& name, double topMm, double width) {
  auto& l = band.add<report::Line>(name);
  l.setBounds(0, mm(topMm), width, 2);
  l.setPosition(report::Line::Position::Top);
  return l;
}

struct ColunaDetalhe {
  const char* campo;
  double esquerdaMm;
  double direitaMm;
  bool direita;
};

constexpr ColunaDetalhe kDetalhe[] = {
    {"CODIGO_EMPRESA", 0.5, 11.6, true}, {"DATA", 13.2, 30.2, false},
    {"CHAVE", 31, 48.4, true},           {"ESPECIE", 49.2, 85.2, false},
    {"DOCUMENTO", 86.5, 107.2, false},
};

struct ColunaGrade {
  const char* titulo;
  const char* campo;
  int largura;
};

constexpr ColunaGrade kGrade[] = {
    {"Empresa", "CODIGO_EMPRESA", 60},
    {"Data", "DATA", 80},
    {"Chave", "CHAVE", 70},
    {"Espécie", "ESPECIE", 120},
    {"Documento", "DOCUMENTO", 100},
    {"Descrição", "DESCRICAO", 420},
};

struct Titulo {
  const char* texto;
  double esquerdaMm;
};

constexpr Titulo kTitulos[] = {
    {"Empresa", 0.8},  {"Data", 13.2},      {"Chave", 40.2},
    {"Espécie", 49.5}, {"Documento", 86.5}, {"Descrição", 108},
};

}  // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* AOwner)
    : TF_Single_Form5(AOwner) {
  setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
  SetCaption(QStringLiteral("Inconsistências Contábeis"));
  SetClientSize(885, 560);
  SetBorderStyle(bsSizeable, biSystemMenu | biMinimize | biMaximize);

  ToolButton1 = new TToolSeparator(ToolBar1, QStringLiteral("ToolButton1"));
  B_Imprime = BotaoBarra(ToolBar1, QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                         QStringLiteral("Imprimir o relatório"));
  ToolBar1->layoutButtons();

  Q_Inconsistencia = new TQuery(this);
  Q_Inconsistencia->setObjectName(QStringLiteral("Q_Inconsistencia"));
  Q_Inconsistencia->SetDatabaseName(QStringLiteral("Data_Base"));
  Q_Inconsistencia->SQL().SetText(QString::fromUtf8(kSqlQ_Inconsistencia));

  DS_Inconsistencia = new TDataSource(this);
  DS_Inconsistencia->setObjectName(QStringLiteral("DS_Inconsistencia"));
  DS_Inconsistencia->SetDataSet(Q_Inconsistencia);

  montaGrade();
  montaRelatorio();

  B_Imprime->OnClick = [this](TObject* Sender) { B_ImprimeClick(Sender); };
  OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() {
  // The query closes while the form's widgets are torn down; the footer is gone by then.
  QObject::disconnect(DS_Inconsistencia, nullptr, this, nullptr);
}

void TF_ProcessarContabilizacaoInconsistencia::montaGrade() {
  cxGrid1 = new TcxGrid(this, QStringLiteral("cxGrid1"));
  cxGrid1->SetAlign(alClient);
  cxGrid1DBTableView1 = new TcxGridDBTableView(cxGrid1, QStringLiteral("cxGrid1DBTableView1"));
  cxGrid1Level1 = new TcxGridLevel(cxGrid1, QStringLiteral("cxGrid1Level1"));
  cxGrid1Level1->GridView = cxGrid1DBTableView1;
  for (const ColunaGrade& c : kGrade)
    cxGrid1DBTableView1->CreateColumn(
        QStringLiteral("cxGrid1DBTableView1%1").arg(QLatin1String(c.campo)),
        QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo), c.largura);
  cxGrid1DBTableView1->SetHeaderAlignment(taCenter);
  cxGrid1DBTableView1->SetEditing(false);
  cxGrid1DBTableView1->SetDataSource(DS_Inconsistencia);
  cxGrid1DBTableView1->AddFooterSummary(QStringLiteral("CODIGO_EMPRESA"), skCount,
                                        QStringLiteral("Total:,0"));
  cxGrid1DBTableView1->SetFooterVisible(true);
  // A kind of document or a description the designed widths would cut shows whole while the
  // window has room for it.
  cxGrid1DBTableView1->SetBestFitInView(true);
}

void TF_ProcessarContabilizacaoInconsistencia::montaRelatorio() {
  ppInconsistencia = std::make_unique<DataSetPipeline>(*Q_Inconsistencia);
  Relatorio = std::make_unique<TppReport>(QStringLiteral("Relatorio"));
  TppReport& r = *Relatorio;
  r.pageSetup().setPaper(QPageSize::A4);
  r.pageSetup().setMarginsMm(6.35, 6.35, 6.35, 19.05);
  r.setAllowPrintToFile(true);
  r.setAllowPrintToArchive(true);
  r.pdfSettings().imageCompressionLevel = 25;
  r.setPipeline(ppInconsistencia.get());
  const double largura = r.bandWidth();

  report::Band& cabecalho = r.pageHeader();
  cabecalho.setHeight(mm(38.1));
  auto& titulo = cabecalho.add<report::Label>(QStringLiteral("ppLabelTitulo"));
  titulo.setCaption(QStringLiteral("Relação Inconsistências Contabilização"));
  titulo.setFont(fonte(14, true));
  titulo.setAlignment(Qt::AlignRight | Qt::AlignTop);
  titulo.setBounds(mm(96.9), mm(11.4), mm(100), mm(6));
  regua(cabecalho, QStringLiteral("ppLine1"), 18.3, largura);
  rotulo(cabecalho, QStringLiteral("ppLabelEmpresa"), QStringLiteral("Empresa:"), 0.8, 20.6,
         fonte(9, false, true));
  rotulo(cabecalho, QStringLiteral("lblEmpresa"), QString(), 15.6, 20.6, fonte(9, false, true));
  rotulo(cabecalho, QStringLiteral("ppLabelPeriodo"), QStringLiteral("Período:"), 2.1, 25.4,
         fonte(9, false, true));
  rotulo(cabecalho, QStringLiteral("lblPeriodo"), QString(), 15.6, 25.4, fonte(9, false, true));
  regua(cabecalho, QStringLiteral("ppLine2"), 32.8, largura);
  int n = 0;
  for (const Titulo& t : kTitulos)
    rotulo(cabecalho, QStringLiteral("ppLabelColuna%1").arg(++n), QString::fromUtf8(t.texto),
           t.esquerdaMm, 33.5, fonte(8));
  regua(cabecalho, QStringLiteral("ppLine3"), 37.3, largura);

  report::Band& detalhe = r.detail();
  detalhe.setHeight(mm(4.5));
  detalhe.setStretch(true);
  for (const ColunaDetalhe& c : kDetalhe) {
    auto& t = detalhe.add<report::DBText>(QStringLiteral("ppDB%1").arg(QLatin1String(c.campo)));
    t.setPipeline(ppInconsistencia.get());
    t.setFieldName(QString::fromLatin1(c.campo));
    t.setFont(fonte(8));
    t.setBounds(mm(c.esquerdaMm), 0, mm(c.direitaMm - c.esquerdaMm), mm(4));
    if (c.direita) t.setAlignment(Qt::AlignRight | Qt::AlignTop);
  }
  auto& descricao = detalhe.add<report::Memo>(QStringLiteral("ppDBDESCRICAO_ERRO"));
  descricao.setField(ppInconsistencia.get(), QStringLiteral("DESCRICAO_ERRO"));
  descricao.setStretch(true);
  descricao.setFont(fonte(8));
  descricao.setBounds(mm(108), 0, mm(193.4 - 108), mm(4));

  report::Band& rodape = r.pageFooter();
  rodape.setHeight(mm(5));
  regua(rodape, QStringLiteral("ppLine4"), 0, largura);
  rotulo(rodape, QStringLiteral("ppLabelRodape"),
         QStringLiteral("Zelta - Sistemas Corporativos - RB"), 0, 0.5, fonte(9));
  rotulo(rodape, QStringLiteral("ppLabelEmissao"), QStringLiteral("Emissão:"), 138.4, 0.5,
         fonte(9));
  auto& data = rodape.add<report::SystemVariable>(QStringLiteral("ppSystemVariableData"));
  data.setType(report::SystemVariable::Type::PrintDate);
  data.setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
  data.setFont(fonte(9));
  data.setBounds(mm(153.7), mm(0.5), mm(20), mm(4.5));
  rotulo(rodape, QStringLiteral("ppLabelPag"), QStringLiteral("Pag.:"), 178.9, 0.5, fonte(9));
  auto& pagina = rodape.add<report::SystemVariable>(QStringLiteral("ppSystemVariablePagina"));
  pagina.setType(report::SystemVariable::Type::PageNumber);
  pagina.setFont(fonte(9));
  pagina.setAlignment(Qt::AlignRight | Qt::AlignTop);
  pagina.setBounds(mm(186.9), mm(0.5), mm(10), mm(4.5));

  r.setBeforePrint([this] { RelatorioBeforePrint(); });
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate(TObject* Sender) {
  TF_Single_Form5::FormCreate(Sender);
  sEmpresaContabil = NomeDaEmpresa(EmpresaAtual().AsDouble());
  const QString inicio = DateToStr(DataHoraServidor());
  sPeriodoContabil = inicio + QStringLiteral(" a ") + DateToStr(DataHoraServidor());
  Q_Inconsistencia->Open();
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint() {
  Relatorio->elementAs<report::Label>(QStringLiteral("lblEmpresa")).setCaption(sEmpresaContabil);
  Relatorio->elementAs<report::Label>(QStringLiteral("lblPeriodo")).setCaption(sPeriodoContabil);
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(TObject*) {
  Relatorio->setDeviceType(report::DeviceType::Printer);
  Relatorio->reset();
  Relatorio->print();
}
