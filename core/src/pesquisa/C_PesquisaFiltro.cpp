#include "core/C_PesquisaFiltro.h"

#include <QHeaderView>
#include <QScopeGuard>

#include <algorithm>

#include "core/C_Global_Form5.h"
#include "core/Pesquisa.h"
#include "rtl/Format.h"
#include "vcl/Guard.h"

TF_PesquisaFiltro::TF_PesquisaFiltro(QWidget* AOwner, Comportamento comportamento)
    : TF_PesquisaBase(AOwner, comportamento.nome), m_comportamento(std::move(comportamento)) {
  Panel1 = new TPanel(this, QStringLiteral("Panel1"));
  Panel1->SetAlign(alTop);
  Panel1->SetHeight(56);
  ComboBox1 = new TComboBox(Panel1, QStringLiteral("ComboBox1"), csDropDownList);
  ComboBox1->SetBounds(4, 4, 150, 22);
  ComboBox2 = new TComboBox(Panel1, QStringLiteral("ComboBox2"), csDropDownList);
  ComboBox2->SetBounds(158, 4, 90, 22);
  ComboBox2->SetItems(m_comportamento.operadores);
  Word_Search = new TEdit(Panel1, QStringLiteral("Word_Search"));
  Word_Search->SetMaxLength(pesquisa::kValorMaximo);
  Word_Search->SetBounds(252, 4, 200, 22);
  RadioMaiuscula =
      new TRadioButton(Panel1, QStringLiteral("RadioMaiuscula"), QStringLiteral("&Maiúsculas"));
  RadioMaiuscula->SetBounds(4, 30, 100, 20);
  RadioMaiuscula->SetChecked(true);
  RadioMinuscula =
      new TRadioButton(Panel1, QStringLiteral("RadioMinuscula"), QStringLiteral("Mi&núsculas"));
  RadioMinuscula->SetBounds(108, 30, 100, 20);
  RadioIdentico =
      new TRadioButton(Panel1, QStringLiteral("RadioIdentico"), QStringLiteral("&Idêntico"));
  RadioIdentico->SetBounds(212, 30, 100, 20);

  if (m_comportamento.botaoNaBarra) {
    BotaoBusca = BotaoBarra(ToolBar1, QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                            QStringLiteral("Localiza um registro"));
    BotaoBusca->SetEnabled(false);
  } else {
    BotaoBusca = BotaoBarra(Panel1, QStringLiteral("B_Pesquisa"), QStringLiteral("&Pesquisar"),
                            QString(), TEstiloBotao::Texto);
    BotaoBusca->SetBounds(456, 4, 90, 22);
  }
  ToolBar1->layoutButtons();

  DBGrid1 = new TDBGrid(this, QStringLiteral("DBGrid1"));
  DBGrid1->SetAlign(alClient);
  DBGrid1->SetDataSource(DataSource1);
  DBGrid1->SetReadOnly(true);
  // Connected after the grid's own link, so the grid's columns exist when this runs.
  m_ajusteColunas = QObject::connect(DataSource1, &TDataSource::dataSetChanged, this,
                                     [this] { AjustaColunas(); });

  PopupMenu1 = new TPopupMenu(this, QStringLiteral("PopupMenu1"));
  ItemBusca = PopupMenu1->Add(
      m_comportamento.botaoNaBarra ? QStringLiteral("Localizar1") : QStringLiteral("Pesquisar1"),
      m_comportamento.botaoNaBarra ? QStringLiteral("&Localizar") : QStringLiteral("&Pesquisar"),
      ShortCut(VK_F3));
  PopupMenu1->AddSeparator(QStringLiteral("N1"));
  OK1 = PopupMenu1->Add(QStringLiteral("OK1"), QStringLiteral("OK"), ShortCut(VK_RETURN));
  Cancela1 =
      PopupMenu1->Add(QStringLiteral("Cancela1"), QStringLiteral("Cancela"), ShortCut(VK_ESCAPE));
  SetPopupMenu(PopupMenu1);
  DBGrid1->SetPopupMenu(PopupMenu1);

  PopupMenu2 = new TPopupMenu(this, QStringLiteral("PopupMenu2"));
  ItemFiltro = PopupMenu2->Add(
      QStringLiteral("Localizar2"),
      m_comportamento.botaoNaBarra ? QStringLiteral("Localizar") : QStringLiteral("&Localizar"),
      ShortCut(VK_RETURN));
  if (m_comportamento.botaoNaBarra)
    Word_Search->SetPopupMenu(PopupMenu2);
  else
    Panel1->SetPopupMenu(PopupMenu2);

  B_OK->OnClick = [this](TObject* s) { B_OKClick(s); };
  B_Cancela->OnClick = [this](TObject* s) { B_CancelaClick(s); };
  BotaoBusca->OnClick = [this](TObject*) { Pesquisa(); };
  ItemBusca->OnClick = [this](TObject*) { Pesquisa(); };
  OK1->OnClick = [this](TObject* s) { B_OKClick(s); };
  Cancela1->OnClick = [this](TObject* s) { B_CancelaClick(s); };
  ItemFiltro->OnClick = [this](TObject*) {
    Pesquisa();
    if (Modal() && ModalResult() == mrNone) DBGrid1->SetFocus();
  };
  DBGrid1->OnDblClick = [this](TObject* s) { B_OKClick(s); };
  DBGrid1->OnTitleClick = [this](TColumn* c) { DBGrid1TitleClick(c); };
  Word_Search->OnChange = [this](TObject*) {
    if (m_comportamento.buscaSoComValor) BotaoBusca->SetEnabled(!Word_Search->Text().isEmpty());
  };
  realign(this);
  // Made smaller, the dialog keeps its filter row whole and a few rows of the grid.
  int filtro = 0;
  for (const QWidget* c : Panel1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    filtro = std::max(filtro, c->geometry().right() + 1);
  setMinimumSize(filtro + 4, Panel_ToolBar->height() + Panel1->height() +
                                 4 * DBGrid1->verticalHeader()->defaultSectionSize());
}

// The query closes while the children go: the column adjustment must not run by then.
TF_PesquisaFiltro::~TF_PesquisaFiltro() {
  QObject::disconnect(m_ajusteColunas);
}

void TF_PesquisaFiltro::B_OKClick(TObject*) {
  SetModalResult(mrOk);
}

void TF_PesquisaFiltro::B_CancelaClick(TObject*) {
  SetModalResult(mrCancel);
}

pesquisa::Letras TF_PesquisaFiltro::LetrasEscolhidas() const {
  if (RadioMinuscula->Checked()) return pesquisa::Letras::Minusculas;
  if (RadioIdentico->Checked()) return pesquisa::Letras::Identico;
  return pesquisa::Letras::Maiusculas;
}

void TF_PesquisaFiltro::MostraFiltro(bool visivel) {
  Panel1->SetVisible(visivel);
  BotaoBusca->SetVisible(visivel);
  ItemBusca->SetEnabled(visivel);
  ToolBar1->layoutButtons();
}

void TF_PesquisaFiltro::TrocaSQL(const QStringList& linhas) {
  const TParams valores = Query->Params();
  Query->Close();
  Query->SQL().Assign(TStringList(linhas));
  Query->Params().AssignValues(valores);
}

void TF_PesquisaFiltro::AjustaColunas() {
  if (m_comportamento.escondeRowid)
    for (int i = 0; i < DBGrid1->ColumnCount(); ++i)
      if (DBGrid1->Columns(i)->FieldName().toUpper() == QLatin1String("ROWID"))
        DBGrid1->Columns(i)->SetVisible(false);
  // Every column in view with its title: a long name must not push the next column away.
  DBGrid1->FitColumnsToView();
}

void TF_PesquisaFiltro::ConfirmaSeUnica() {
  if (!m_comportamento.confirmaUnica || Query->IsEmpty()) return;
  Query->First();
  if (Query->RecordCount() == 1)
    B_OKClick(this);
  else
    Query->First();
}

Variant TF_PesquisaFiltro::Abre(const QString& SQL, int ResultField, int DefaultField,
                                int DefaultOperator, pgStyle Style, const QString& OrderField) {
  Query->Close();
  Query->SQL().Assign(TStringList(pesquisa::MontaInvolucro(SQL, OrderField)));
  // The dialog's query closes whatever way this leaves.
  const auto fecha = qScopeGuard([q = Query] { q->Close(); });
  Query->Open();
  if (Style == pgWordSearch) {
    MostraFiltro(true);
    QStringList nomes;
    for (TField* f : Query->Fields())
      nomes << f->FieldName();
    ComboBox1->SetItems(nomes);
    ComboBox1->SetItemIndex(DefaultField - 1);
    ComboBox2->SetItemIndex(DefaultOperator - 1);
    if (m_comportamento.escondeRowid) {
      for (int i = ComboBox1->ItemCount() - 1; i >= 0; --i)
        if (ComboBox1->itemText(i).toUpper() == QLatin1String("ROWID")) {
          ComboBox1->DeleteItem(i);
          break;
        }
    }
    Tag = 1;
  } else {
    MostraFiltro(false);
    Tag = 0;
  }
  if (ShowModal() != mrOk || Query->IsEmpty()) return Variant::Null();
  return Query->Fields()[ResultField - 1].AsVariant();
}

void TF_PesquisaFiltro::Pesquisa() {
  TCursorGuard cursor;
  QStringList linhas = LinhasSQL();
  const QString valor = pesquisa::AplicaFiltro(linhas, ComboBox1->Text(), ComboBox2->Text(),
                                               Word_Search->Text(), LetrasEscolhidas());
  TrocaSQL(linhas);
  Query->ParamByName(pesquisa::Parametro).SetAsString(valor);
  Query->Open();
  ConfirmaSeUnica();
}

void TF_PesquisaFiltro::DBGrid1TitleClick(TColumn* Column) {
  TCursorGuard cursor;
  QStringList linhas = LinhasSQL();
  pesquisa::AplicaOrdem(linhas, Column->FieldName());
  TrocaSQL(linhas);
  Query->Open();
}
