#include "teams_ctrc/C_FiltroGlobal.h"

#include <QFontMetrics>
#include <QStyle>

#include <algorithm>

#include "core/C_Global_Form5.h"
#include "core/Pesquisa.h"
#include "db/TField.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"
#include "teams_ctrc/Filtro.h"
#include "vcl/Dialogs.h"
#include "zdb/Erp.h"

TListBox::TListBox(QWidget* parent, const QString& name, bool sorted)
    : QListWidget(parent), vcl::Control(this, name) {
  setSortingEnabled(sorted);
  connect(this, &QListWidget::itemDoubleClicked, this, [this] { fireGuarded(OnDblClick); });
}

QStringList TListBox::Items() const {
  QStringList itens;
  for (int i = 0; i < count(); ++i)
    itens << item(i)->text();
  return itens;
}

void TListBox::SetItems(const QStringList& items) {
  clear();
  addItems(items);
}

void TListBox::AddItem(const QString& item) {
  addItem(item);
}

QString TListBox::Selected() const {
  const QListWidgetItem* i = currentItem();
  return i && i->isSelected() ? i->text() : QString();
}

void TListBox::DeleteSelected() {
  delete takeItem(currentRow());
}

QString TListBox::CommaText() const {
  return TStringList(Items()).CommaText();
}

void TListBox::SetCommaText(const QString& text) {
  TStringList lista;
  lista.SetCommaText(text);
  SetItems(lista.Lines());
}

namespace {

struct Operador {
  TSpeedButton* TF_FiltroGlobal::*botao;
  const char* nome;
  const char* caption;
  const char* hint;
};

}  // namespace

namespace {

// Widens `lista` to `largura`, moving what stands to its right on its page by as much; the
// pixels it grew.
int alarga(TListBox* lista, int largura) {
  const int mais = largura - lista->width();
  if (mais <= 0) return 0;
  const int direita = lista->geometry().right();
  for (QWidget* w : lista->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w != lista && w->x() > direita) w->move(w->x() + mais, w->y());
  lista->resize(largura, lista->height());
  return mais;
}

}  // namespace

void TF_FiltroGlobal::AlargaListas(const QStringList& campos) {
  const QFontMetrics fm(ListFieldWhere->font());
  int texto = 0;
  for (const QString& c : campos)
    texto = std::max(texto, fm.horizontalAdvance(c + QStringLiteral(" desc")));
  const int largura = texto + 2 * ListFieldWhere->frameWidth() + 12 +
                      style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  // The order page's two lists side by side: the right one first, so the left one's move
  // carries it along.
  const int criterio = alarga(ListFieldWhere, largura);
  const int ordem = alarga(ListFieldOrderSelect, largura) + alarga(ListFieldOrder, largura);
  if (const int mais = std::max(criterio, ordem); mais > 0) SetClientSize(width() + mais, height());
}

TF_FiltroGlobal::TF_FiltroGlobal(QWidget* AOwner) : TForm(AOwner) {
  setObjectName(QStringLiteral("F_FiltroGlobal"));
  SetCaption(QStringLiteral("Filtro"));
  SetBorderStyle(bsDialog, biSystemMenu);
  SetClientSize(640, 400);
  Position = poScreenCenter;

  MontaBarraFerramentas(this, Panel_ToolBar, Panel_TopToolBar, ToolBar1);
  ToolBar1->ButtonWidth = 70;
  ToolBar1->ButtonHeight = kAlturaBotaoBarra;
  B_OK = BotaoBarra(ToolBar1, QStringLiteral("B_OK"), QStringLiteral("&OK"), QString(),
                    TEstiloBotao::Texto, ToolBar1->ButtonWidth);
  B_Cancela = BotaoBarra(ToolBar1, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"),
                         QString(), TEstiloBotao::Texto, ToolBar1->ButtonWidth);
  ToolBar1->layoutButtons();

  PageControl1 = new TPageControl(this, QStringLiteral("PageControl1"));
  PageControl1->SetAlign(alClient);
  TabSheet1 = new TTabSheet(PageControl1, QStringLiteral("TabSheet1"),
                            QStringLiteral("Critério de Seleção"));
  TabSheet2 =
      new TTabSheet(PageControl1, QStringLiteral("TabSheet2"), QStringLiteral("Classificação"));

  // Room for the longest column names of the lists at this platform's font.
  (new TLabel(TabSheet1, QStringLiteral("Label1"), QStringLiteral("Campos disponíveis")))
      ->SetBounds(8, 6, 200, 16);
  ListFieldWhere = new TListBox(TabSheet1, QStringLiteral("ListFieldWhere"), true);
  ListFieldWhere->SetBounds(8, 24, 200, 298);
  GroupBox1 = new TGroupBox(TabSheet1, QStringLiteral("GroupBox1"), QStringLiteral("Operadores"));
  GroupBox1->SetBounds(216, 4, 412, 136);
  const Operador operadores[] = {
      {&TF_FiltroGlobal::SpeedButton3, "SpeedButton3", "=", "Igual"},
      {&TF_FiltroGlobal::SpeedButton6, "SpeedButton6", "<>", "Diferente"},
      {&TF_FiltroGlobal::SpeedButton14, "SpeedButton14", "<", "Menor"},
      {&TF_FiltroGlobal::SpeedButton16, "SpeedButton16", ">", "Maior"},
      {&TF_FiltroGlobal::SpeedButton13, "SpeedButton13", "<=", "Menor ou Igual"},
      {&TF_FiltroGlobal::SpeedButton15, "SpeedButton15", ">=", "Maior ou Igual"},
      {&TF_FiltroGlobal::SpeedButton7, "SpeedButton7", "Iniciado por", ""},
      {&TF_FiltroGlobal::SpeedButton11, "SpeedButton11", "Contendo", ""},
      {&TF_FiltroGlobal::SpeedButton10, "SpeedButton10", "Finalizado por", ""},
      {&TF_FiltroGlobal::SpeedButton12, "SpeedButton12", "Período", ""},
      {&TF_FiltroGlobal::SpeedButton9, "SpeedButton9", "E", ""},
      {&TF_FiltroGlobal::SpeedButton8, "SpeedButton8", "OU", ""},
      {&TF_FiltroGlobal::SpeedButton4, "SpeedButton4", "(", "Abre Parênteses"},
      {&TF_FiltroGlobal::SpeedButton5, "SpeedButton5", ")", "Fecha Parênteses"},
  };
  int n = 0;
  for (const Operador& o : operadores) {
    auto* b =
        new TSpeedButton(GroupBox1, QString::fromLatin1(o.nome), QString::fromUtf8(o.caption));
    b->SetHint(QString::fromUtf8(o.hint));
    b->SetBounds(8 + (n % 4) * 100, 20 + (n / 4) * 28, 96, 24);
    // Reached by Tab between the field list and the criterion, pressed by Space or Enter.
    b->SetTabStop(true);
    this->*o.botao = b;
    ++n;
  }
  (new TLabel(TabSheet1, QStringLiteral("Label2"), QStringLiteral("Critério")))
      ->SetBounds(216, 146, 200, 16);
  MemoWhere = new TMemo(TabSheet1, QStringLiteral("MemoWhere"));
  MemoWhere->SetBounds(216, 164, 412, 126);
  MemoWhere->SetMaxLength(filtro::kCriterioMaximo);
  SpeedButton1 =
      new TSpeedButton(TabSheet1, QStringLiteral("SpeedButton1"), QStringLiteral("&Limpar"));
  SpeedButton1->SetBounds(216, 296, 96, 26);
  SpeedButton2 =
      new TSpeedButton(TabSheet1, QStringLiteral("SpeedButton2"), QStringLiteral("&Restaurar"));
  SpeedButton2->SetBounds(316, 296, 96, 26);

  (new TLabel(TabSheet2, QStringLiteral("Label3"), QStringLiteral("Campos disponíveis")))
      ->SetBounds(8, 6, 220, 16);
  ListFieldOrder = new TListBox(TabSheet2, QStringLiteral("ListFieldOrder"), true);
  ListFieldOrder->SetBounds(8, 24, 220, 298);
  B_adiciona =
      new TSpeedButton(TabSheet2, QStringLiteral("B_adiciona"), QStringLiteral("&Adiciona >>"));
  B_adiciona->SetBounds(236, 60, 130, 26);
  B_Remove = new TSpeedButton(TabSheet2, QStringLiteral("B_Remove"), QStringLiteral("<< &Remove"));
  B_Remove->SetBounds(236, 92, 130, 26);
  ckDesc = new TCheckBox(TabSheet2, QStringLiteral("ckDesc"), QStringLiteral("Decrescente"));
  ckDesc->SetBounds(236, 124, 130, 20);
  (new TLabel(TabSheet2, QStringLiteral("Label4"), QStringLiteral("Classificar por")))
      ->SetBounds(374, 6, 250, 16);
  ListFieldOrderSelect = new TListBox(TabSheet2, QStringLiteral("ListFieldOrderSelect"), false);
  ListFieldOrderSelect->SetBounds(374, 24, 250, 298);

  Query1 = new TQuery(this);
  Query1->setObjectName(QStringLiteral("Query1"));
  Query1->SetDatabaseName(QStringLiteral("Data_Base"));
  Query1->setUserCriterion(true);

  const auto acrescenta = [this](std::function<QString()> texto) {
    return [this, texto](TObject*) { Acrescenta(texto()); };
  };
  SpeedButton3->OnClick =
      acrescenta([this] { return Expressao(QStringLiteral("Valor igual a"), "="); });
  SpeedButton6->OnClick = acrescenta(
      [this] { return Expressao(QStringLiteral("Diferente de"), QStringLiteral("<>")); });
  SpeedButton14->OnClick =
      acrescenta([this] { return Expressao(QStringLiteral("Menor que"), QStringLiteral("<")); });
  SpeedButton16->OnClick =
      acrescenta([this] { return Expressao(QStringLiteral("Maior que"), QStringLiteral(">")); });
  SpeedButton13->OnClick = acrescenta(
      [this] { return Expressao(QStringLiteral("Menor ou igual a"), QStringLiteral("<=")); });
  SpeedButton15->OnClick = acrescenta(
      [this] { return Expressao(QStringLiteral("Maior ou igual a"), QStringLiteral(">=")); });
  SpeedButton7->OnClick = acrescenta([this] { return ExpressaoLike(1); });
  SpeedButton11->OnClick = acrescenta([this] { return ExpressaoLike(2); });
  SpeedButton10->OnClick = acrescenta([this] { return ExpressaoLike(3); });
  SpeedButton9->OnClick = acrescenta([] { return QStringLiteral(" AND "); });
  SpeedButton8->OnClick = acrescenta([] { return QStringLiteral(" OR "); });
  SpeedButton4->OnClick = acrescenta([] { return QStringLiteral(" ( "); });
  SpeedButton5->OnClick = acrescenta([] { return QStringLiteral(" ) "); });
  SpeedButton12->OnClick = [this](TObject* Sender) { SpeedButton12Click(Sender); };
  SpeedButton1->OnClick = [this](TObject*) { MemoWhere->SetText(QString()); };
  SpeedButton2->OnClick = [this](TObject*) { MemoWhere->SetText(StrWhere); };
  B_adiciona->OnClick = [this](TObject* Sender) { B_adicionaClick(Sender); };
  ListFieldOrder->OnDblClick = [this](TObject* Sender) { B_adicionaClick(Sender); };
  B_Remove->OnClick = [this](TObject* Sender) { B_RemoveClick(Sender); };
  ListFieldOrderSelect->OnDblClick = [this](TObject* Sender) { B_RemoveClick(Sender); };
  B_OK->OnClick = [this](TObject* Sender) { B_OKClick(Sender); };
  B_Cancela->OnClick = [this](TObject* Sender) { B_CancelaClick(Sender); };
  // The fields first: a keyboard user picks one, then an operator, then types the value.
  OnShow = [this](TObject*) { ListFieldWhere->SetFocus(); };
  // Esc answers as "&Cancela", as in the look-up dialogs.
  KeyPreview = true;
  OnKeyDown = [this](TObject*, int& Key, TShiftState) {
    if (Key != VK_ESCAPE) return;
    Key = 0;
    B_Cancela->Click();
  };
}

void TF_FiltroGlobal::Acrescenta(const QString& texto) {
  MemoWhere->SetText(MemoWhere->Text() + texto);
}

QString TF_FiltroGlobal::Filtro(TQuery*& MainTable, bool Oculto) {
  m_aceito = false;
  MTable = MainTable;
  ParametersValues.clear();
  ParametersCount = MainTable->ParamCount();
  for (int i = 0; i < ParametersCount; ++i) {
    const TParam& p = MainTable->Params()[i];
    ParametersValues.push_back({p.Value(), p.Name(), p.DataType()});
  }
  QStringList campos;
  for (TField* f : MainTable->Fields())
    campos << f->FieldName();
  ListFieldWhere->SetItems(campos);
  AlargaListas(campos);
  const QStringList ordem = ListFieldOrderSelect->Items();
  QStringList livres;
  for (const QString& c : campos)
    if (!ordem.contains(c) && !ordem.contains(c + QStringLiteral(" desc"))) livres << c;
  ListFieldOrder->SetItems(livres);
  StrWhere = MemoWhere->Text();
  if (Oculto) {
    B_OKClick(nullptr);
    return ResultCommand;
  }
  if (ShowModal() == mrOk && m_aceito) return ResultCommand;
  m_aceito = false;
  return MTable ? MTable->SQL().Text() : QString();
}

void TF_FiltroGlobal::B_OKClick(TObject*) {
  const QString criterio = MemoWhere->Text();
  const QString condicao = filtro::Condicao(criterio, CONDICAO_EXTRA);
  const QString ordem = filtro::Ordenacao(ListFieldOrderSelect->Items());
  const auto erro = [](const QString& detalhe) {
    MessageDlg(QStringLiteral("Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui "
                              "erros.\r") +
                   detalhe,
               mtError, {mbOK});
    Abort();
  };
  // The memo is free SQL: the engine lets it only read; this keeps it one condition.
  const QString recusa = filtro::CriterioRecusado(criterio);
  if (!recusa.isEmpty()) erro(recusa);
  const QString resultado = filtro::Resultado(SQL_MAINTABLE, condicao, ordem);
  try {
    Query1->Close();
    Query1->SQL().Clear();
    Query1->SQL().Add(filtro::Verificacao(SQL_MAINTABLE, condicao, ordem));
    for (const TParametro& p : ParametersValues)
      if (TParam* q = Query1->Params().FindParam(p.Nome)) {
        q->SetDataType(p.Tipo);
        q->SetValue(p.Valor);
      }
    Query1->Open();
    Query1->Close();
  } catch (const EAbort&) {
    throw;
  } catch (const Exception& e) {
    // The server's words as the clerk reads them.
    erro(zdb::erp::inPortuguese(e.Message));
  }
  ResultCommand = resultado;
  m_aceito = true;
  if (Modal()) SetModalResult(mrOk);
}

void TF_FiltroGlobal::B_CancelaClick(TObject*) {
  m_aceito = false;
  SetModalResult(mrCancel);
}

bool TF_FiltroGlobal::FormataValor(const QString& valor, QString& literal) {
  TField* campo = MTable ? MTable->FindField(ListFieldWhere->Selected()) : nullptr;
  const QString classe = campo ? campo->ClassName() : QString();
  if (classe == QLatin1String("TStringField")) {
    literal = filtro::Literal(valor);
  } else if (classe == QLatin1String("TDateTimeField")) {
    TDateTime data;
    if (!TryStrToDate(valor, data)) {
      MessageDlg(QStringLiteral("Data Inválida!\n\rEstilo válido : DD/MM/AAAA"), mtError, {mbOK});
      return false;
    }
    literal = QStringLiteral("TO_DATE('") + FormatDateTime(QStringLiteral("dd/mm/yyyy"), data) +
              QStringLiteral("', 'DD-MM-YYYY')");
  } else {
    literal = valor.isEmpty() || filtro::NumeroSimples(valor) ? valor : filtro::Literal(valor);
  }
  return true;
}

QString TF_FiltroGlobal::Expressao(const QString& titulo, const QString& operador) {
  const QString valor = InputBox(titulo, QString(), QString());
  const QString campo = ListFieldWhere->Selected();
  if (campo.isEmpty()) {
    MessageDlg(QStringLiteral("Selecione um campo disponível!"), mtError, {mbOK});
    return {};
  }
  if (valor.isEmpty()) return {};
  QString literal;
  if (!FormataValor(valor, literal)) Abort();
  return u' ' + pesquisa::NomeColuna(campo) + u' ' + Trim(operador) + u' ' + literal;
}

QString TF_FiltroGlobal::ExpressaoLike(int opcao) {
  const QString campo = ListFieldWhere->Selected();
  if (campo.isEmpty()) throw Exception(QStringLiteral("Nenhum campo foi selecionado !"));
  static const char* const titulos[] = {"Iniciado por", "Contendo", "Finalizado por"};
  const QString valor =
      InputBox(QString::fromLatin1(titulos[qBound(1, opcao, 3) - 1]), QString(), QString());
  if (valor.isEmpty()) return {};
  const QString v = Trim(valor);
  const QString padrao = opcao == 1 ? v + u'%' : opcao == 2 ? u'%' + v + u'%' : u'%' + v;
  return u' ' + pesquisa::NomeColuna(campo) + QStringLiteral(" like ") + filtro::Literal(padrao);
}

void TF_FiltroGlobal::SpeedButton12Click(TObject*) {
  const QString campo = ListFieldWhere->Selected();
  if (campo.isEmpty()) {
    MessageDlg(QStringLiteral("Selecione um campo disponível!"), mtError, {mbOK});
    return;
  }
  QString inicial, final;
  if (!FormataValor(InputBox(QStringLiteral("Valor Inicial"), QString(), QString()), inicial))
    Abort();
  if (!FormataValor(InputBox(QStringLiteral("Valor Final"), QString(), QString()), final)) Abort();
  MemoWhere->SetText(MemoWhere->Text() + u' ' + pesquisa::NomeColuna(campo) +
                     QStringLiteral(" BETWEEN ") + inicial + QStringLiteral(" AND ") + final);
}

void TF_FiltroGlobal::B_adicionaClick(TObject*) {
  const QString campo = ListFieldOrder->Selected();
  if (campo.isEmpty()) return;
  ListFieldOrder->DeleteSelected();
  ListFieldOrderSelect->AddItem(ckDesc->Checked() ? campo + QStringLiteral(" desc") : campo);
}

void TF_FiltroGlobal::B_RemoveClick(TObject*) {
  QString item = ListFieldOrderSelect->Selected();
  if (item.isEmpty()) return;
  ListFieldOrderSelect->DeleteSelected();
  if (item.endsWith(QLatin1String(" desc"))) item.chop(5);
  ListFieldOrder->AddItem(item);
}
