/*
 * Runs a modal search over a caller's SQL and returns the chosen values as a list, from one row or
 * from several ticked ones. The caller fills parametrosPesquisa and calls Open, which wraps the
 * statement, sets up panels and columns and shows the form; showing it runs a first Pesquisa. Each
 * search rebuilds the wrapped statement and adds the typed criterion and the active or inactive
 * condition. Ticks are edits of the SEL field in the query's cache, so a new search drops them.
 * The parameters are reset when Open ends.
 */
#include "core/C_PesquisaGlobal5Report.h"

#include <QHeaderView>
#include <QIconEngine>
#include <QPainter>
#include <QScopeGuard>

#include "core/C_Global_Form5.h"
#include "db/TUpdateSQL.h"
#include "vcl/Dialogs.h"

namespace {

enum class Marca { Todos, Nenhum, Inverte };

// The three selection buttons carry no caption, so each draws the check boxes it leaves
// behind: all ticked, all clear, or one of each.
QPixmap DesenhoMarca(Marca marca) {
  QPixmap pixmap(20, 20);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // The tick is placed relative to the box: in a 10 by 10 square it runs from (1.5, 5) down to (4,
  // 8.5) and up to (8.5, 1.5).
  const auto quadrado = [&p](const QRectF& r, bool marcada) {
    p.setPen(QPen(QColor(kMarinho), 1.2));
    p.setBrush(Qt::white);
    p.drawRect(r);
    if (!marcada) return;
    p.setPen(QPen(QColor(0, 128, 0), 2));
    p.drawPolyline(QPolygonF({r.topLeft() + QPointF(1.5, r.height() / 2),
                              r.topLeft() + QPointF(r.width() / 2.5, r.height() - 1.5),
                              r.topRight() + QPointF(-1.5, 1.5)}));
  };
  // The squares overlap between 8.5 and 11.5 on both axes; the lower one is drawn second, and its
  // white fill covers the corner of the upper one.
  const QRectF cima(1.5, 1.5, 10, 10), baixo(8.5, 8.5, 10, 10);
  // Inverte passes the first test and fails the second, which gives one ticked and one clear box.
  quadrado(cima, marca != Marca::Nenhum);
  quadrado(baixo, marca == Marca::Todos);
  return pixmap;
}

// The drawing's icon, drawn the first time it is asked for: the form is made at load and
// seldom shown. Everything else is the drawing's own icon.
class MarcaEngine final : public QIconEngine {
 public:
  explicit MarcaEngine(Marca marca) : m_marca(marca) {}
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().actualSize(size, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                       qreal scale) override {
    // The size is divided by the scale because the inner icon multiplies it again: 40 by 40 at
    // scale 2 asks for 20 by 20 with a pixel ratio of 2.
    return icon().pixmap(size / scale, scale, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return icon().availableSizes(mode, state);
  }
  // Answered without calling icon(), so asking whether there is an icon does not force the
  // drawing.
  bool isNull() override { return false; }
  QString key() const override { return QStringLiteral("MarcaEngine"); }
  // The copy takes just the kind of mark and draws its own picture when first asked.
  QIconEngine* clone() const override { return new MarcaEngine(m_marca); }

 private:
  // A null m_icon means not drawn yet. The methods that need the picture come through here, so it
  // is drawn once per engine.
  const QIcon& icon() {
    if (m_icon.isNull()) m_icon = QIcon(DesenhoMarca(m_marca));
    return m_icon;
  }
  Marca m_marca;
  QIcon m_icon;
};

QIcon IconeMarca(Marca marca) {
  // QIcon takes ownership of the engine, so nothing here deletes it.
  return QIcon(new MarcaEngine(marca));
}

}  // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* AOwner)
    : TF_PesquisaFiltro(AOwner, {QStringLiteral("F_PesquisaGlobal5Report"),
                                 pesquisa::OperadoresPesquisa5(), true, true, false, true}),
      B_Localiza(BotaoBusca) {
  // Ticks live only here: cached, and the update object writes nothing.
  Query->SetReadOnly(false);
  Query->SetCachedUpdates(true);
  Query->SetUpdateObject(new db::LocalOnlyUpdates(this));

  pnlAtivo = new TPanel(this, QStringLiteral("pnlAtivo"));
  pnlAtivo->SetAlign(alTop);
  pnlAtivo->SetHeight(26);
  chkAtivos = new TCheckBox(pnlAtivo, QStringLiteral("chkAtivos"), QStringLiteral("Ativos"));
  chkAtivos->SetBounds(4, 4, 80, 18);
  chkAtivos->SetChecked(true);
  chkInativos = new TCheckBox(pnlAtivo, QStringLiteral("chkInativos"), QStringLiteral("Inativos"));
  chkInativos->SetBounds(88, 4, 80, 18);

  pnlMultiplasSelecao = new TPanel(this, QStringLiteral("pnlMultiplasSelecao"));
  pnlMultiplasSelecao->SetAlign(alBottom);
  pnlMultiplasSelecao->SetHeight(30);
  btnSelecionarTodos = new TSpeedButton(pnlMultiplasSelecao, QStringLiteral("btnSelecionarTodos"));
  btnSelecionarTodos->SetHint(QStringLiteral("Selecionar Todos"));
  btnSelecionarTodos->SetBounds(4, 2, 26, 26);
  btnSelecionarTodos->SetGlyph(IconeMarca(Marca::Todos));
  btnDesmarcarTodos = new TSpeedButton(pnlMultiplasSelecao, QStringLiteral("btnDesmarcarTodos"));
  btnDesmarcarTodos->SetHint(QStringLiteral("Desmarcar Todos"));
  btnDesmarcarTodos->SetBounds(32, 2, 26, 26);
  btnDesmarcarTodos->SetGlyph(IconeMarca(Marca::Nenhum));
  btnInverterSelecao = new TSpeedButton(pnlMultiplasSelecao, QStringLiteral("btnInverterSelecao"));
  btnInverterSelecao->SetHint(QStringLiteral("Inverter Seleção"));
  btnInverterSelecao->SetBounds(60, 2, 26, 26);
  btnInverterSelecao->SetGlyph(IconeMarca(Marca::Inverte));
  realign(this);

  // FormShow sets the boxes from code with the flag raised, so those changes do not start a search
  // each.
  chkAtivos->OnClick = [this](TObject*) {
    if (!m_restaurandoMarcas) Pesquisa();
  };
  chkInativos->OnClick = chkAtivos->OnClick;
  // The argument is the value to write in SEL; the negative one asks MarcaTodos to invert.
  btnSelecionarTodos->OnClick = [this](TObject*) { MarcaTodos(1); };
  btnDesmarcarTodos->OnClick = [this](TObject*) { MarcaTodos(0); };
  btnInverterSelecao->OnClick = [this](TObject*) { MarcaTodos(-1); };
  DBGrid1->OnDblClick = [this](TObject* s) { DBGrid1DblClick(s); };
  // The grid has to accept edits for the SEL boxes to be ticked; AjustaColunas makes the other
  // columns read-only.
  DBGrid1->SetReadOnly(false);
  DBGrid1->RowColors() = [this](int recNo, QColor& fill, QColor& text) {
    if (!Query->Active()) return;
    TField* ativo = CampoAtivo();
    // The flag is read from the row being painted, not from the current record, so painting does
    // not move the query.
    const QString texto = ativo ? Query->DisplayTextAt(recNo, *ativo) : QString();
    const pesquisa::CoresLinha c =
        pesquisa::CorLinha(Query->RecNo() == recNo, pnlAtivo->Visible(), texto);
    text = QColor::fromRgb(c.fonte);
    // Without a background of its own the row keeps the fill the grid handed in.
    if (c.fundo != pesquisa::kSemFundo) fill = QColor::fromRgb(c.fundo);
  };
  OnShow = [this](TObject* s) { FormShow(s); };
  RestauraParametros();
}

// Null while the query is closed or when the result has no SEL column; callers test for it before
// use.
TField* TF_PesquisaGlobal5Report::CampoSel() const {
  return Query->Active() ? Query->FindField(QStringLiteral("SEL")) : nullptr;
}

TField* TF_PesquisaGlobal5Report::CampoAtivo() const {
  const QString nome = parametrosPesquisa.nomeCampoAtivo;
  return Query->Active() && !nome.isEmpty() ? Query->FindField(nome) : nullptr;
}

void TF_PesquisaGlobal5Report::RestauraParametros() {
  parametrosPesquisa = TParametrosPesquisa{};
}

// Works on the columns of the open query, so Open calls it after MontaConsulta. In multiple
// selection SEL becomes a check box with no title; the other columns are read-only with centred
// titles.
void TF_PesquisaGlobal5Report::AjustaColunas() {
  const TParametrosPesquisa& p = parametrosPesquisa;
  const bool multi = p.utilizaMultiplasSelecao;
  for (int i = 0; i < DBGrid1->ColumnCount(); ++i) {
    TColumn* c = DBGrid1->Columns(i);
    const QString nome = c->FieldName().toUpper();
    vcl::ColumnBinding& b = DBGrid1->binding(i);
    if (multi && nome == QLatin1String("SEL")) {
      b.checkBox = true;
      b.caption.clear();
    } else {
      b.readOnly = true;
      b.titleAlignment = taCenter;
      // Gives the first two columns a minimum width: 30 becomes 50, 80 stays.
      if (i <= 1 && b.width < 50) b.width = 50;
    }
    // The active flag is read for the row colours, never shown.
    if (!p.nomeCampoAtivo.isEmpty() && nome == p.nomeCampoAtivo.toUpper()) b.visible = false;
  }
  DBGrid1->applyColumnLayout();
  DBGrid1->model()->reset();
  if (m_larguraAutomatica) {
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  } else {
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    DBGrid1->resizeColumnsToContents();
  }
}

// Puts the caller's statement in a subselect named T, followed by the two markers as separate
// entries. AplicaFiltro looks for those markers to know where the condition goes. The statement is
// opened without any filter.
void TF_PesquisaGlobal5Report::MontaConsulta() {
  Query->Close();
  Query->SQL().Assign(TStringList(QStringList{QStringLiteral("SELECT T.*  FROM ("),
                                              parametrosPesquisa.Sql, QStringLiteral(") T "),
                                              pesquisa::MarcaWhere, pesquisa::MarcaOrderBy}));
  Query->Open();
}

std::unique_ptr<TStringList> TF_PesquisaGlobal5Report::Open() {
  TParametrosPesquisa& p = parametrosPesquisa;
  // Runs on each way out, be it OK, cancel or an exception. The values must therefore be read
  // before returning, and the caller has to fill the parameters again for the next Open.
  const auto fecha = qScopeGuard([this] {
    Query->Close();
    RestauraParametros();
  });
  std::unique_ptr<TStringList> lista;
  try {
    const bool multi = p.utilizaMultiplasSelecao;
    pnlMultiplasSelecao->SetVisible(multi);
    MontaConsulta();
    // The active flag is a column of the result, never a word found in the statement text.
    if (p.nomeCampoAtivo.isEmpty() && Query->FindField(QStringLiteral("ATIVO")))
      p.nomeCampoAtivo = QStringLiteral("ATIVO");
    pnlAtivo->SetVisible(!p.nomeCampoAtivo.isEmpty());
    MostraFiltro(true);
    realign(this);

    QStringList nomes;
    int mostradas = 0;
    for (TField* f : Query->Fields()) {
      const QString maiusculo = f->FieldName().toUpper();
      if (!p.nomeCampoAtivo.isEmpty() && maiusculo == p.nomeCampoAtivo.toUpper()) continue;
      ++mostradas;
      if (!(multi && maiusculo == QLatin1String("SEL"))) nomes << f->FieldName();
    }
    // The active flag is not counted but SEL is: SEL, CODIGO, NOME and ATIVO give 3 shown columns,
    // which are stretched to fill the grid, while the combo box lists just CODIGO and NOME.
    m_larguraAutomatica = mostradas <= 3;
    AjustaColunas();
    ComboBox1->SetItems(nomes);
    // The defaults count from 1 and the combo boxes from 0, so field 1 selects item 0.
    ComboBox1->SetItemIndex(p.DefaultField.AsInteger() - 1);
    ComboBox2->SetItemIndex(p.DefaultOperator.AsInteger() - 1);

    // Anything but OK gives a null list, which differs from the empty list returned when OK is
    // given with no row ticked among several.
    if (ShowModal() != mrOk) return nullptr;
    lista = std::make_unique<TStringList>();
    LeValores(*lista);
    return lista;
  } catch (...) {
    // No message of its own: the caller sees no list, or the values read so far.
    return lista;
  }
}

void TF_PesquisaGlobal5Report::LeValores(TStringList& lista) {
  const TParametrosPesquisa& p = parametrosPesquisa;
  // Settles a row still being edited, so that a tick just made counts.
  Query->CheckBrowseMode();
  if (!p.utilizaMultiplasSelecao) {
    lista.Add(Query->Fields()[p.ResultField.AsInteger() - 1].AsString());
    return;
  }
  // Here the position is used without subtracting 1, which leaves room for a leading SEL: with
  // SEL, CODIGO, NOME, a ResultField of 1 reads CODIGO. In single selection, 1 reads the first
  // field.
  TField& valor = Query->Fields()[p.ResultField.AsInteger()];
  Query->First();
  // A lone row is taken as the choice whether or not it is ticked.
  if (Query->RecordCount() == 1) {
    lista.Add(valor.AsString());
    return;
  }
  TField* sel = CampoSel();
  while (!Query->Eof()) {
    if (sel && sel->AsInteger() == 1) lista.Add(valor.AsString());
    Query->Next();
  }
}

void TF_PesquisaGlobal5Report::Pesquisa() {
  const TParametrosPesquisa& p = parametrosPesquisa;
  const bool filtroAtivo = pnlAtivo->Visible();
  if (filtroAtivo && !chkAtivos->Checked() && !chkInativos->Checked()) {
    MessageDlg(QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"),
               mtInformation, {mbOK});
    return;
  }
  // Starts again from the wrapped statement, so conditions of an earlier search do not pile up. It
  // also leaves no ORDER BY text after the order marker, so the AND line appended below still
  // continues the WHERE.
  MontaConsulta();
  TCursorGuard cursor;
  QStringList linhas = LinhasSQL();
  const QString valor = pesquisa::AplicaFiltro(linhas, ComboBox1->Text(), ComboBox2->Text(),
                                               Word_Search->Text(), LetrasEscolhidas());
  // One box ticked compares the flag with 1 or 0; both ticked add an empty line, which restricts
  // nothing.
  if (filtroAtivo) {
    const QString coluna = pesquisa::NomeColuna(p.nomeCampoAtivo);
    if (chkAtivos->Checked() && !chkInativos->Checked())
      linhas << QStringLiteral(" AND ") + coluna + QStringLiteral(" = 1 ");
    else if (chkInativos->Checked() && !chkAtivos->Checked())
      linhas << QStringLiteral(" AND ") + coluna + QStringLiteral(" = 0 ");
    else
      linhas << QString();
  }
  TrocaSQL(linhas);
  // The typed value is bound as a parameter after the new text is in place, and before opening.
  Query->ParamByName(pesquisa::Parametro).SetAsString(valor);
  Query->Open();
  ConfirmaSeUnica();
}

void TF_PesquisaGlobal5Report::FormShow(TObject*) {
  Word_Search->SetFocus();
  Word_Search->SelectAll();
  // One search for the reset boxes: unticking first would ask for a situation.
  m_restaurandoMarcas = true;
  chkInativos->SetChecked(false);
  chkAtivos->SetChecked(true);
  m_restaurandoMarcas = false;
  Pesquisa();
}

// Visits the rows of the current result, so rows left out by the filter are not touched. A modo of
// 1 or 0 is written as it is; -1 turns 1 into 0 and anything else into 1.
void TF_PesquisaGlobal5Report::MarcaTodos(int modo) {
  TField* sel = CampoSel();
  if (!sel || Query->IsEmpty()) return;
  const TBookmark marca = Query->GetBookmark();
  // The guard turns the controls on again even if a Post throws. On the normal path it runs after
  // GotoBookmark, so the grid comes back on the row the user was on.
  Query->DisableControls();
  const auto libera = qScopeGuard([q = Query] { q->EnableControls(); });
  Query->First();
  while (!Query->Eof()) {
    Query->Edit();
    const int novo = modo >= 0 ? modo : (sel->AsInteger() == 1 ? 0 : 1);
    sel->SetAsInteger(novo);
    Query->Post();
    Query->Next();
  }
  Query->GotoBookmark(marca);
}

void TF_PesquisaGlobal5Report::DBGrid1DblClick(TObject* Sender) {
  if (Query->IsEmpty()) return;
  // The clicked row is ticked before confirming, because LeValores collects by tick; rows ticked
  // earlier are returned with it.
  if (parametrosPesquisa.utilizaMultiplasSelecao) {
    if (TField* sel = CampoSel()) {
      Query->Edit();
      sel->SetAsInteger(1);
      Query->Post();
    }
  }
  B_OKClick(Sender);
}
