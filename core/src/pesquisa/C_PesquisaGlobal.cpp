#include "core/C_PesquisaGlobal.h"

#include <QScopeGuard>

#include "core/C_Global_Form5.h"
#include "core/Pesquisa.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"
#include "vcl/Dialogs.h"

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* AOwner)
    : TF_PesquisaBase(AOwner, QStringLiteral("F_PesquisaGlobal")) {
  Position = poScreenCenter;
  // Wide enough for the search mode's captions at this platform's font.
  SetClientSize(680, 380);
  ToolBar1->layoutButtons();

  Panel1 = new TPanel(this, QStringLiteral("Panel1"));
  Panel1->SetAlign(alTop);
  Panel1->SetHeight(30);
  Label1 = new TLabel(Panel1, QStringLiteral("Label1"), QStringLiteral("Modo de Pesquisa:"));
  Label1->SetBounds(4, 6, 118, 18);
  RadioButton1 =
      new TRadioButton(Panel1, QStringLiteral("RadioButton1"), QStringLiteral("Conteúdo"));
  RadioButton1->SetHint(QStringLiteral("Considera o conteúdo do campo para executar a pesquisa"));
  RadioButton1->SetBounds(126, 6, 95, 18);
  RadioButton1->SetChecked(true);
  RadioButton2 =
      new TRadioButton(Panel1, QStringLiteral("RadioButton2"), QStringLiteral("Iniciado por"));
  RadioButton2->SetHint(QStringLiteral("Considera o início do campo para executar a pesquisa"));
  RadioButton2->SetBounds(225, 6, 105, 18);
  RadioButton3 =
      new TRadioButton(Panel1, QStringLiteral("RadioButton3"), QStringLiteral("Finalizado por"));
  RadioButton3->SetHint(QStringLiteral("Considera o final do campo para executar a pesquisa"));
  RadioButton3->SetBounds(334, 6, 110, 18);
  Word_Search = new TEdit(Panel1, QStringLiteral("Word_Search"));
  Word_Search->SetMaxLength(pesquisa::kValorMaximo);
  Word_Search->SetBounds(448, 4, 140, 22);
  B_Pesquisa = BotaoBarra(Panel1, QStringLiteral("B_Pesquisa"), QStringLiteral("&Pesquisar"),
                          QString(), TEstiloBotao::Texto);
  B_Pesquisa->SetBounds(592, 4, 84, 22);

  DBGrid1 = new TDBGrid(this, QStringLiteral("DBGrid1"));
  DBGrid1->SetAlign(alClient);
  DBGrid1->SetDataSource(DataSource1);
  DBGrid1->SetReadOnly(true);

  PopupMenu1 = new TPopupMenu(this, QStringLiteral("PopupMenu1"));
  Pesquisar1 =
      PopupMenu1->Add(QStringLiteral("Pesquisar1"), QStringLiteral("&Pesquisar"), ShortCut(VK_F3));
  PopupMenu1->AddSeparator(QStringLiteral("N1"));
  OK1 = PopupMenu1->Add(QStringLiteral("OK1"), QStringLiteral("OK"), ShortCut(VK_RETURN));
  Cancela1 =
      PopupMenu1->Add(QStringLiteral("Cancela1"), QStringLiteral("Cancela"), ShortCut(VK_ESCAPE));
  DBGrid1->SetPopupMenu(PopupMenu1);
  SetPopupMenu(PopupMenu1);
  PopupMenu2 = new TPopupMenu(this, QStringLiteral("PopupMenu2"));
  Localizar1 = PopupMenu2->Add(QStringLiteral("Localizar1"), QStringLiteral("&Localizar"),
                               ShortCut(VK_RETURN));
  Panel1->SetPopupMenu(PopupMenu2);

  B_OK->OnClick = [this](TObject*) { SetModalResult(mrOk); };
  B_Cancela->OnClick = [this](TObject*) { SetModalResult(mrCancel); };
  OK1->OnClick = [this](TObject*) { SetModalResult(mrOk); };
  Cancela1->OnClick = [this](TObject*) { SetModalResult(mrCancel); };
  DBGrid1->OnDblClick = [this](TObject*) { SetModalResult(mrOk); };
  B_Pesquisa->OnClick = [this](TObject*) { Pesquisa(); };
  Pesquisar1->OnClick = [this](TObject*) { Pesquisa(); };
  Localizar1->OnClick = [this](TObject*) {
    Pesquisa();
    DBGrid1->SetFocus();
  };
  DBGrid1->OnTitleClick = [this](TColumn* c) { DBGrid1TitleClick(c); };
  OnShow = [this](TObject* s) { FormShow(s); };
  realign(this);
}

QString TF_PesquisaGlobal::ValorWordSearch() const {
  const QString v = Trim(Word_Search->Text().toUpper());
  if (RadioButton2->Checked()) return v + u'%';
  if (RadioButton3->Checked()) return u'%' + v;
  return u'%' + v + u'%';
}

void TF_PesquisaGlobal::FormShow(TObject*) {
  Pesquisar1->SetEnabled(WordSearch);
  Word_Search->SetText({});
  Panel1->SetVisible(WordSearch);
  if (WordSearch) {
    Word_Search->SetFocus();
    Query->ParamByName(QStringLiteral("WordSearch")).SetAsString(ValorWordSearch());
  }
  Query->Close();
  Query->Open();
}

void TF_PesquisaGlobal::Pesquisa() {
  Query->ParamByName(QStringLiteral("WordSearch")).SetAsString(ValorWordSearch());
  Query->Close();
  Query->Open();
}

Variant TF_PesquisaGlobal::Open() {
  const auto fecha = qScopeGuard([q = Query] { q->Close(); });
  if (ShowModal() != mrOk) return Variant::Null();
  // An empty result has no row to keep: nothing was chosen.
  if (Query->IsEmpty()) return Variant::Null();
  const Variant resultado = Query->Fields()[ResultField - 1].AsVariant();
  Results.clear();
  for (TField* f : Query->Fields())
    Results.push_back(f->AsVariant());
  return resultado;
}

Variant TF_PesquisaGlobal::GetResults(int index) const {
  if (index < 1 || index > int(Results.size())) return Variant::Null();
  return Results[size_t(index - 1)];
}

void TF_PesquisaGlobal::DBGrid1TitleClick(TColumn* Column) {
  OrdenaPorColuna(*DBGrid1, Column);
}

void OrdenaPorColuna(TDBGrid& Grid, TColumn* Column) {
  TCursorGuard cursor;
  TDataSource* fonte = Grid.DataSource();
  auto* q = fonte ? qobject_cast<TQuery*>(fonte->DataSet()) : nullptr;
  if (!q || !Column) return;
  const TStringList antigas = q->SQL().Lines();
  const TParams valores = q->Params();
  const QString novo = pesquisa::OrdenaTexto(q->SQL().Text(), Column->FieldName());
  q->Close();
  q->SQL().Clear();
  q->SQL().Add(novo);
  q->Params().AssignValues(valores);
  try {
    q->Open();
  } catch (const EAbort&) {
    throw;
  } catch (const Exception&) {
    MessageDlg(QStringLiteral("Erro no filtro!"), mtError, {mbOK});
    q->Close();
    q->SQL().Assign(antigas);
    q->Params().AssignValues(valores);
    q->Open();
    Abort();
  }
}
