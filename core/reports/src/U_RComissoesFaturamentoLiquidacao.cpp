#include "reports/U_RComissoesFaturamentoLiquidacao.h"

#include <QScopeGuard>

#include "Ven111Statements.h"
#include "core/C_PesquisaGlobal5.h"
#include "core/U_Library.h"
#include "core/U_Preview.h"
#include "core/U_ZELTA.h"
#include "reports/U_RComissoesFaturamentoLiquidacaoSql.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"
#include "vcl/Dialogs.h"

QPointer<TF_RComissoesFaturamentoLiquidacao> F_RComissoesFaturamentoLiquidacao;

namespace {

TLabel* rotulo(QWidget* pai, const char* nome, const char* texto, int x, int y, int largura) {
  auto* l = new TLabel(pai, QString::fromLatin1(nome), QString::fromUtf8(texto));
  l->SetBounds(x, y, largura, std::max(17, l->sizeHint().height()));
  return l;
}

// A field's caption: as wide as its text in the screen's font, ending where the box said, so
// a wider font grows it to the left instead of cutting it ("Data Faturamento").
TLabel* rotuloCampo(QWidget* pai, const char* nome, const char* texto, int x, int y, int largura) {
  TLabel* l = rotulo(pai, nome, texto, x, y, largura);
  const int w = std::max(largura, l->sizeHint().width());
  l->SetBounds(std::max(2, x + largura - w), y, w, l->height());
  return l;
}

TSpeedButton* botaoPesquisa(QWidget* pai, const char* nome, int x, int y) {
  auto* b = new TSpeedButton(pai, QString::fromLatin1(nome), QStringLiteral("..."));
  b->SetBounds(x, y, 20, 19);
  b->SetFlat(true);
  b->SetHint(QStringLiteral("Pesquisa Pedidos"));
  return b;
}

TLabel* rotuloDestaque(QWidget* pai, const char* nome, const char* texto, int x, int y) {
  auto* l = rotulo(pai, nome, texto, x, y, 222);
  l->SetFontColor(QColor(kMarinho));
  l->SetFontBold(true);
  return l;
}

TQuery* consulta(QObject* dono, const char* nome) {
  auto* q = new TQuery(dono);
  q->setObjectName(QString::fromLatin1(nome));
  q->SetDatabaseName(QStringLiteral("Data_Base"));
  return q;
}

TDataSource* fonte(QObject* dono, const char* nome, TQuery* q) {
  auto* ds = new TDataSource(dono);
  ds->setObjectName(QString::fromLatin1(nome));
  ds->SetDataSet(q);
  return ds;
}

// The information message, then a silent stop.
[[noreturn]] void Interrompe(const QString& mensagem) {
  MessageDlg(mensagem, mtInformation, {mbOK});
  throw EAbort();
}

}  // namespace

QString TaxaGeral(double comissao, double recebido) {
  const double taxa = recebido == 0 ? 0 : RoundHalfAway(comissao / recebido * 100, 2);
  return FormatFloat(QStringLiteral("#,##0.00"), taxa);
}

TF_RComissoesFaturamentoLiquidacao::TF_RComissoesFaturamentoLiquidacao(QWidget* AOwner)
    : TF_Print_Form5(AOwner) {
  setObjectName(QStringLiteral("F_RComissoesFaturamentoLiquidacao"));
  SetCaption(QStringLiteral("VEN111 - Relatório Análise Comissões Faturamento x Liquidação"));
  SetClientSize(652, 234);

  Q_Empresa = consulta(this, "Q_Empresa");
  Q_Empresa->SQL().Assign(SqlEmpresa());
  DS_Empresa = fonte(this, "DS_Empresa", Q_Empresa);
  Q_Relatorio = consulta(this, "Q_Relatorio");
  Q_Relatorio->SQL().Assign(SqlRelatorio());
  ds_Relatorio = fonte(this, "ds_Relatorio", Q_Relatorio);
  QResumo = consulta(this, "QResumo");
  QResumo->SQL().Assign(SqlResumo());
  DsResumo = fonte(this, "DsResumo", QResumo);
  ppBDERelatorio = std::make_unique<TppBDEPipeline>(ds_Relatorio);
  ppBDEPipelineResumo = std::make_unique<TppBDEPipeline>(DsResumo);

  // In tab order.
  lblEmpresa = rotuloCampo(this, "lblEmpresa", "Empresa", 20, 74, 105);
  cmbEmpresa = new TDBLookupComboBox(this, QStringLiteral("cmbEmpresa"));
  cmbEmpresa->SetBounds(130, 71, 316, 21);
  cmbEmpresa->SetListSource(DS_Empresa);
  cmbEmpresa->SetKeyField(QStringLiteral("CODIGO_EMPRESA"));
  cmbEmpresa->SetListField(QStringLiteral("RAZAO_SOCIAL"));
  lblEquipe = rotuloCampo(this, "lblEquipe", "Equipe de Venda", 20, 101, 105);
  mmEquipe = new TMemo(this, QStringLiteral("mmEquipe"));
  mmEquipe->SetBounds(130, 98, 90, 45);
  mmEquipe->SetScrollBars(ssVertical);
  SpeedButton1 = botaoPesquisa(this, "SpeedButton1", 226, 96);
  lnlEquipeVenda = rotuloDestaque(this, "lnlEquipeVenda", "< Todas >", 252, 98);
  lblAgente = rotuloCampo(this, "lblAgente", "Agente", 20, 149, 105);
  edtRep = new TNumEdit(this, QStringLiteral("edtRep"));
  edtRep->SetBounds(130, 146, 90, 21);
  edtRep->SetAlignment(taRightJustify);
  edtRep->SetDecimals(0);
  edtRep->SetShowSeparator(false);
  edtRep->SetValue(0);
  B_Agente = botaoPesquisa(this, "B_Agente", 226, 146);
  lblRep = rotuloDestaque(this, "lblRep", "< Todos >", 252, 149);
  lblDataFaturamento = rotuloCampo(this, "lblDataFaturamento", "Data Faturamento", 20, 173, 105);
  edtDataFatIni = new TcxDateEdit(this, QStringLiteral("edtDataFatIni"));
  edtDataFatIni->SetBounds(130, 170, 116, 21);
  edtDataFatFim = new TcxDateEdit(this, QStringLiteral("edtDataFatFim"));
  edtDataFatFim->SetBounds(252, 170, 116, 21);

  MontaRelatorio();

  SpeedButton1->OnClick = [this](TObject* Sender) { SpeedButton1Click(Sender); };
  mmEquipe->OnExit = [this](TObject* Sender) { mmEquipeExit(Sender); };
  mmEquipe->OnKeyDown = [this](TObject* Sender, int& Key, TShiftState Shift) {
    mmEquipeKeyDown(Sender, Key, Shift);
  };
  B_Agente->OnClick = [this](TObject* Sender) { B_AgenteClick(Sender); };
  edtRep->OnExit = [this](TObject* Sender) { edtRepExit(Sender); };
  edtRep->OnKeyDown = [this](TObject* Sender, int& Key, TShiftState Shift) {
    edtRepKeyDown(Sender, Key, Shift);
  };
  // Both report buttons share one handler, which tells them apart by the sender.
  B_Visualiza->OnClick = [this](TObject* Sender) { B_VisualizaClick(Sender); };
  B_Imprime->OnClick = [this](TObject* Sender) { B_VisualizaClick(Sender); };
}

TF_RComissoesFaturamentoLiquidacao::~TF_RComissoesFaturamentoLiquidacao() {
  // The report reads the pipelines, the pipelines the data sources: undo in that order.
  ppRelatorio.reset();
  ppBDEPipelineResumo.reset();
  ppBDERelatorio.reset();
}

void TF_RComissoesFaturamentoLiquidacao::FormShow(TObject* Sender) {
  TF_Print_Form5::FormShow(Sender);
  Q_Empresa->Close();
  Q_Empresa->Open();
  cmbEmpresa->SetKeyValue(EmpresaAtual());
  edtDataFatIni->SetDate(DateOf(DataHoraServidor()));
  edtDataFatFim->SetDate(DateOf(DataHoraServidor()));
}

void TF_RComissoesFaturamentoLiquidacao::MontaFiltroEquipes() {
  v_equipes_cabecalho.clear();
  LimpaClausulaIn(10);
  if (Trim(mmEquipe->Text()).isEmpty()) {
    v_equipes_cabecalho = QStringLiteral("< Todas >");
  } else {
    for (const QString& linha : mmEquipe->Lines().toStringList()) {
      const QString equipe = Trim(linha);
      if (equipe.isEmpty()) continue;
      InsereClausulaIn(10, Variant(equipe));
      if (!v_equipes_cabecalho.isEmpty()) v_equipes_cabecalho += QStringLiteral(", ");
      v_equipes_cabecalho += equipe;
    }
  }
  ppRelatorio->elementAs<report::Label>(QStringLiteral("ppEquipes"))
      .setCaption(v_equipes_cabecalho);
}

void TF_RComissoesFaturamentoLiquidacao::SpeedButton1Click(TObject*) {
  mmEquipe->SetFocus();
  const Variant escolha = F_PesquisaGlobal5->Open(QString::fromUtf8(kSqlPesquisaEquipes), 1, 2, 2,
                                                  pgWordSearch, QString());
  if (escolha.IsNull()) return;
  mmEquipe->Lines().Add(VarToStr(escolha));
  mmEquipe->SetFocus();
  mmEquipeExit(mmEquipe);
}

void TF_RComissoesFaturamentoLiquidacao::mmEquipeExit(TObject*) {
  lnlEquipeVenda->SetCaption(Trim(mmEquipe->Text()).isEmpty() ? QStringLiteral("<Todas>")
                                                              : QString());
}

void TF_RComissoesFaturamentoLiquidacao::mmEquipeKeyDown(TObject*, int& Key, TShiftState) {
  if (Key == VK_F3) SpeedButton1->Click();
}

void TF_RComissoesFaturamentoLiquidacao::B_AgenteClick(TObject*) {
  MontaFiltroEquipes();
  // The look-up's last line ends in a line break, after which the team filter comes.
  QString sql = QString::fromUtf8(kSqlPesquisaAgentes) + u'\n';
  if (!Trim(mmEquipe->Text()).isEmpty()) sql += QString::fromUtf8(kSqlFiltroEquipeAgente);
  const Variant escolha = F_PesquisaGlobal5->Open(sql, 1, 2, 3, pgWordSearch, QString());
  if (escolha.IsNull()) return;
  edtRep->SetValue(escolha.AsDouble());
  edtRepExit(edtRep);
}

void TF_RComissoesFaturamentoLiquidacao::edtRepExit(TObject*) {
  if (edtRep->Value() == 0) {
    lblRep->SetCaption(QStringLiteral("< Todos >"));
    return;
  }
  TQuery q;
  q.SetDatabaseName(QStringLiteral("Data_Base"));
  q.SQL().SetText(QString::fromUtf8(kSqlAgenteValido));
  q.ParamByName(QStringLiteral("agente")).SetAsFloat(edtRep->Value());
  q.ParamByName(QStringLiteral("empresa"))
      .SetAsFloat(Q_Empresa->FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsFloat());
  q.Open();
  if (!q.IsEmpty()) {
    lblRep->SetCaption(q.FieldByName(QStringLiteral("Descrição")).AsString());
    return;
  }
  MessageDlg(QStringLiteral("Representante Inválido! Não Cadastrado no Sistema ou não pertence a "
                            "esta equipe!"),
             mtWarning, {mbOK});
  edtRep->SetFocus();
  lblRep->SetCaption(QString());
  edtRep->SetValue(0);
}

void TF_RComissoesFaturamentoLiquidacao::edtRepKeyDown(TObject*, int& Key, TShiftState) {
  if (Key == VK_F3) B_Agente->Click();
}

void TF_RComissoesFaturamentoLiquidacao::B_VisualizaClick(TObject* Sender) {
  if (edtDataFatIni->IsEmpty() || edtDataFatFim->IsEmpty())
    Interrompe(QStringLiteral("Informe a Data do Faturamento!"));
  const TDateTime inicio = DateOf(edtDataFatIni->Date());
  const TDateTime fim = DateOf(edtDataFatFim->Date());
  if (fim < inicio)
    Interrompe(QStringLiteral("Data Inicial do Faturamento não pode ser maior que a final!"));
  MontaFiltroEquipes();
  Q_Relatorio->Close();
  QResumo->Close();
  // The header names the company whose figures these are, also when the box shows none.
  m_empresaRelatorio = Q_Empresa->FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsFloat();
  m_nomeEmpresaRelatorio = Q_Empresa->FieldByName(QStringLiteral("RAZAO_SOCIAL")).AsString();
  Q_Relatorio->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetAsFloat(m_empresaRelatorio);
  Q_Relatorio->ParamByName(QStringLiteral("CODIGO_REPRESENTANTE")).SetAsFloat(edtRep->Value());
  Q_Relatorio->ParamByName(QStringLiteral("DATA_INICIAL")).SetAsDate(inicio);
  Q_Relatorio->ParamByName(QStringLiteral("DATA_FINAL")).SetAsDate(fim);
  Q_Relatorio->ParamByName(QStringLiteral("filtrar_equipe"))
      .SetAsInteger(Trim(mmEquipe->Text()).isEmpty() ? 0 : 1);
  QResumo->Params().AssignValues(Q_Relatorio->Params());
  Q_Relatorio->Open();
  QResumo->Open();
  if (Q_Relatorio->IsEmpty()) Interrompe(QStringLiteral("Não Existe Dados para Exibição"));

  ppRelatorio->reset();
  if (Sender == B_Visualiza) {
    ppRelatorio->setDeviceType(report::DeviceType::Screen);
    ppRelatorio->setAllowPrintToFile(true);
    TF_Preview* preview = vcl::CreateForm<TF_Preview>(this);
    F_Preview = preview;
    const auto libera = qScopeGuard([preview] { preview->Release(); });
    preview->Execute(ppRelatorio.get());
  } else if (Sender == B_Imprime) {
    ppRelatorio->setDeviceType(report::DeviceType::Printer);
    ppRelatorio->print();
  }
}
