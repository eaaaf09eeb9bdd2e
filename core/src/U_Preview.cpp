#include "core/U_Preview.h"

#include <QScrollBar>
#include <QVBoxLayout>

#include <limits>

#include "core/C_Global_Form5.h"
#include "rtl/Exceptions.h"
#include "vcl/Guard.h"

QPointer<TF_Preview> F_Preview;

namespace {

using Zoom = report::Viewer::ZoomSetting;

// The zoom list in its order: a setting, or a percentage.
const struct {
  const char* texto;
  Zoom ajuste;
  int percentual;
} kZoom[] = {
    {"Largura da Página", Zoom::PageWidth, 0},
    {"Página Inteira", Zoom::WholePage, 0},
    {"Tamanho Normal", Zoom::Percentage, 100},
    {"10%", Zoom::Percentage, 10},
    {"25%", Zoom::Percentage, 25},
    {"50%", Zoom::Percentage, 50},
    {"75%", Zoom::Percentage, 75},
    {"100%", Zoom::Percentage, 100},
    {"150%", Zoom::Percentage, 150},
};

// The preview's buttons have a plain caption.
TSpeedButton* botao(QWidget* pai, const char* nome, const QString& caption, const char* hint) {
  return BotaoBarra(pai, QString::fromLatin1(nome), caption, QString::fromUtf8(hint),
                    TEstiloBotao::Simples);
}

}  // namespace

TF_Preview::TF_Preview(QWidget* AOwner) : TForm(AOwner) {
  setObjectName(QStringLiteral("F_Preview"));
  SetCaption(QStringLiteral("Visualização"));
  SetWindowState(wsMaximized);
  Position = poScreenCenter;
  SetClientSize(1024, 700);

  // The forms' strip, deep enough for the paging and zoom groups, which stand on the toolbar
  // after the two buttons.
  MontaBarraFerramentas(this, Panel_ToolBar, Panel_TopToolBar, ToolBar1);
  Panel_ToolBar->SetHeight(48);
  ToolBar1->SetHeight(43);
  B_Sair = botao(ToolBar1, "B_Sair", QStringLiteral("&Sair"), "Fechar a janela");
  B_Imprime = botao(ToolBar1, "B_Imprime", QStringLiteral("&Imprime"), "Imprimir o relatório");
  new TToolSeparator(ToolBar1, QStringLiteral("ToolButton1"), 30);

  GB_Paginacao =
      new TGroupBox(ToolBar1, QStringLiteral("GB_Paginacao"), QStringLiteral("Paginação"));
  GB_Paginacao->SetBounds(0, 0, 200, 43);
  B_Primeira = botao(GB_Paginacao, "B_Primeira", QStringLiteral("|<"), "Primeira página");
  B_Primeira->SetBounds(6, 18, 24, 22);
  B_Anterior = botao(GB_Paginacao, "B_Anterior", QStringLiteral("<"), "Página anterior");
  B_Anterior->SetBounds(32, 18, 24, 22);
  NumEdit1 = new TNumEdit(GB_Paginacao, QStringLiteral("NumEdit1"));
  NumEdit1->SetBounds(60, 18, 80, 22);
  NumEdit1->SetDecimals(0);
  NumEdit1->SetAlignment(taCenter);
  NumEdit1->SetShowSeparator(true);
  NumEdit1->SetValue(1);
  NumEdit1->SetHint(QStringLiteral("Ir para a página ..."));
  B_Proxima = botao(GB_Paginacao, "B_Proxima", QStringLiteral(">"), "Próxima página");
  B_Proxima->SetBounds(144, 18, 24, 22);
  B_Ultima = botao(GB_Paginacao, "B_Ultima", QStringLiteral(">|"), "Última página");
  B_Ultima->SetBounds(170, 18, 24, 22);

  new TToolSeparator(ToolBar1, QStringLiteral("ToolButton2"), 10);
  GB_Zoom = new TGroupBox(ToolBar1, QStringLiteral("GB_Zoom"), QStringLiteral("Zoom"));
  AdrockComboBox1 = new TComboBox(GB_Zoom, QStringLiteral("AdrockComboBox1"), csDropDownList);
  AdrockComboBox1->SetBounds(6, 18, 158, 22);
  AdrockComboBox1->SetHint(QStringLiteral("Zoom"));
  for (const auto& z : kZoom)
    AdrockComboBox1->AddItem(QString::fromUtf8(z.texto));

  L_Status = new TLabel(this, QStringLiteral("L_Status"), QStringLiteral("..."));
  L_Status->SetAlign(alBottom);
  L_Status->SetHeight(18);

  // The viewer fills what the toolbar and the status line leave, at any window size.
  Panel_Viewer = new TPanel(this, QStringLiteral("Panel_Viewer"));
  Panel_Viewer->SetAlign(alClient);
  auto* layout = new QVBoxLayout(Panel_Viewer);
  layout->setContentsMargins(0, 0, 0, 0);
  ppViewer1 = new TppViewer(Panel_Viewer);
  ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
  layout->addWidget(ppViewer1);
  ppViewer1->setPageColor(palette().color(QPalette::Window));
  ppViewer1->setBackgroundColor(Qt::gray);
  ppViewer1->setZoomSetting(Zoom::PageWidth);

  // The previews' zoom controls, in the zoom group after the list.
  ZoomBotoes = new vcl::PreviewZoom(GB_Zoom, ppViewer1->zoomTarget());
  ZoomBotoes->adjustSize();
  ZoomBotoes->setGeometry(170, 17, ZoomBotoes->width(), 24);
  ZoomBotoes->onZoomChanged = [this] { mostraZoom(); };
  GB_Zoom->SetBounds(0, 0, 176 + ZoomBotoes->width(), 43);
  ToolBar1->layoutButtons();

  PopupMenu1 = new TPopupMenu(this, QStringLiteral("PopupMenu1"));
  Imprime1 = PopupMenu1->Add(QStringLiteral("Imprime1"), QStringLiteral("Imprime"),
                             ShortCut(Qt::Key_P, ssCtrl));
  Iparapgina1 = PopupMenu1->Add(QStringLiteral("Iparapgina1"), QStringLiteral("Ir para página ..."),
                                ShortCut(Qt::Key_G, ssCtrl));
  Zoom1 =
      PopupMenu1->Add(QStringLiteral("Zoom1"), QStringLiteral("Zoom"), ShortCut(Qt::Key_Z, ssCtrl));
  Sair1 = PopupMenu1->Add(QStringLiteral("Sair1"), QStringLiteral("Sair"), ShortCut(VK_ESCAPE));
  SetPopupMenu(PopupMenu1);

  auto fecha = [this](TObject*) { Close(); };
  auto imprime = [this](TObject*) { ppViewer1->print(); };
  B_Sair->OnClick = fecha;
  Sair1->OnClick = fecha;
  B_Imprime->OnClick = imprime;
  Imprime1->OnClick = imprime;
  B_Primeira->OnClick = [this](TObject*) { ppViewer1->firstPage(); };
  B_Anterior->OnClick = [this](TObject*) { ppViewer1->priorPage(); };
  B_Proxima->OnClick = [this](TObject*) { ppViewer1->nextPage(); };
  B_Ultima->OnClick = [this](TObject*) { ppViewer1->lastPage(); };
  Iparapgina1->OnClick = [this](TObject*) { NumEdit1->SetFocus(); };
  Zoom1->OnClick = [this](TObject*) { AdrockComboBox1->SetFocus(); };
  AdrockComboBox1->OnChange = [this](TObject* Sender) { AdrockComboBox1Change(Sender); };
  NumEdit1->OnEnter = [this](TObject* Sender) { NumEdit1Enter(Sender); };
  NumEdit1->OnExit = [this](TObject* Sender) { NumEdit1Exit(Sender); };
  NumEdit1->OnKeyDown = [this](TObject* Sender, int& Key, TShiftState Shift) {
    NumEdit1KeyDown(Sender, Key, Shift);
  };
  QObject::connect(ppViewer1, &report::Viewer::pageChanged, this,
                   [this](int page) { ppViewer1PageChange(page); });
  QObject::connect(ppViewer1, &report::Viewer::statusChanged, this,
                   [this](const QString& s) { ppViewer1StatusChange(s); });
  OnShow = [this](TObject* Sender) { FormShow(Sender); };
}

void TF_Preview::Execute(TppReport* Report) {
  ppViewer1->setReport(Report);
  ZoomBotoes->openReadable();
  ShowModal();
  ppViewer1->setReport(nullptr);
}

void TF_Preview::FormShow(TObject*) {
  Executed = false;
  // The viewer already starts at its zoom: select without applying.
  mostraZoom();
}

void TF_Preview::mostraZoom() {
  const Zoom ajuste = ppViewer1->zoomSetting();
  const int percentual = ppViewer1->zoomPercentage();
  int indice = -1;
  for (int i = 0; i < int(std::size(kZoom)) && indice < 0; ++i)
    if (kZoom[i].ajuste == ajuste &&
        (ajuste != Zoom::Percentage || kZoom[i].percentual == percentual))
      indice = i;
  const QSignalBlocker bloqueio(AdrockComboBox1);
  AdrockComboBox1->SetItemIndex(indice);
}

void TF_Preview::AdrockComboBox1Change(TObject*) {
  const QString texto = AdrockComboBox1->Text();
  for (const auto& z : kZoom) {
    if (texto != QString::fromUtf8(z.texto)) continue;
    if (z.ajuste == Zoom::Percentage)
      ppViewer1->setZoomPercentage(z.percentual);
    else
      ppViewer1->setZoomSetting(z.ajuste);
    ZoomBotoes->refresh();
    break;
  }
  NumEdit1->SetFocus();
}

void TF_Preview::NumEdit1Enter(TObject*) {
  if (Executed) return;
  // All pages first, so the page count is final.
  ppViewer1->generateAll();
  Executed = true;
}

void TF_Preview::vaiParaPaginaDoBox() {
  bool ok = false;
  const double valor = NumEdit1->Value();
  const QString texto = QString::number(valor, 'f', 0);
  const qlonglong pagina = texto.toLongLong(&ok);
  if (!ok || pagina > std::numeric_limits<int>::max() || pagina < std::numeric_limits<int>::min())
    throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
  ppViewer1->gotoPage(int(pagina));
}

void TF_Preview::NumEdit1Exit(TObject*) {
  vaiParaPaginaDoBox();
}

void TF_Preview::NumEdit1KeyDown(TObject*, int& Key, TShiftState Shift) {
  QScrollBar* v = ppViewer1->verticalScrollBar();
  QScrollBar* h = ppViewer1->horizontalScrollBar();
  const int passo = v->singleStep();
  const int fundo = v->maximum();  // range less the visible height
  const bool soCtrl = (Shift & (ssCtrl | ssShift | ssAlt)) == ssCtrl;
  switch (Key) {
    case VK_DOWN:
      v->setValue(v->value() + passo);
      break;
    case VK_UP:
      v->setValue(v->value() - passo);
      break;
    case VK_RIGHT:
      h->setValue(h->value() + h->singleStep());
      break;
    case VK_LEFT:
      h->setValue(h->value() - h->singleStep());
      break;
    case VK_NEXT:
      if (v->value() >= fundo) {
        ppViewer1->nextPage();
        v->setValue(0);
      } else {
        v->setValue(v->value() + 10 * passo);
      }
      break;
    case VK_PRIOR:
      if (v->value() <= 0) {
        ppViewer1->priorPage();
        v->setValue(v->maximum());
      } else {
        v->setValue(v->value() - 10 * passo);
      }
      break;
    case VK_HOME:
      if (soCtrl)
        ppViewer1->firstPage();
      else
        v->setValue(0);
      break;
    case VK_END:
      if (soCtrl)
        ppViewer1->lastPage();
      else
        v->setValue(v->maximum());
      break;
    case VK_RETURN:
    case Qt::Key_Enter:
      vaiParaPaginaDoBox();
      break;
    // The preview opens with the focus here: its zoom keys work from the box, which takes no
    // sign.
    case Qt::Key_Plus:
      ZoomBotoes->zoomIn();
      Key = 0;
      break;
    case Qt::Key_Minus:
      ZoomBotoes->zoomOut();
      Key = 0;
      break;
    default:
      break;
  }
}

void TF_Preview::ppViewer1PageChange(int page) {
  NumEdit1->SetValue(page);
}

void TF_Preview::ppViewer1StatusChange(const QString& status) {
  L_Status->SetCaption(status);
}
