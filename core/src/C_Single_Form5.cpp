#include "core/C_Single_Form5.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QTableView>

TF_Single_Form5::TF_Single_Form5(QWidget* AOwner) : TF_Global_Form5(AOwner) {
  setObjectName(QStringLiteral("F_Single_Form5"));
  SetBorderStyle(bsSizeable, biSystemMenu | biMinimize);
  KeyPreview = true;

  B_Sair = BotaoBarra(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                      QStringLiteral("Fechar a tela"));
  B_Sair->SetBounds(1, 0, kLarguraBotaoBarra, kAlturaBotaoBarra);
  ToolBar1->layoutButtons();

  PopupMenu3 = new TPopupMenu(this, QStringLiteral("PopupMenu3"));
  Sair1 = PopupMenu3->Add(QStringLiteral("Sair1"), QStringLiteral("&Sair"), ShortCut(VK_ESCAPE));
  SetPopupMenu(PopupMenu3);

  B_Sair->OnClick = [this](TObject* Sender) { B_SairClick(Sender); };
  Sair1->OnClick = [this](TObject* Sender) { Sair1Click(Sender); };
  OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
  OnKeyPress = [this](TObject* Sender, QChar& Key) { FormKeyPress(Sender, Key); };
}

void TF_Single_Form5::B_SairClick(TObject*) {
  Close();
}

// Esc runs whatever B_Sair does, a derived form's handler included.
void TF_Single_Form5::Sair1Click(TObject*) {
  B_Sair->Click();
}

void TF_Single_Form5::FormCreate(TObject*) {
  Application->ProcessMessages();
}

void TF_Single_Form5::FormKeyPress(TObject*, QChar& Key) {
  RegraEnter(*this, Key);
}

void RegraEnter(TForm& form, QChar& Key) {
  if (Key != QChar(13)) return;
  QWidget* focused = form.ActiveControl();
  vcl::Control* control = focused ? vcl::Control::owning(focused) : nullptr;
  if (control && control->InheritsFrom(QStringLiteral("TDBGrid"))) {
    SelecionaProximaColuna(control->widget());
    return;
  }
  if (control && control->InheritsFrom(QStringLiteral("TCustomMemo"))) return;
  Key = QChar();
  form.SelectNext(focused, true, true);
}

bool SelecionaProximaColuna(QWidget* grid) {
  auto* view = qobject_cast<QAbstractItemView*>(grid);
  if (!view || !view->model()) return false;
  QAbstractItemModel* model = view->model();
  const int columns = model->columnCount();
  if (columns == 0) return true;
  auto* table = qobject_cast<QTableView*>(view);
  const QModelIndex current = view->currentIndex();
  const int row = current.isValid() ? current.row() : 0;
  int column = current.isValid() ? current.column() : -1;
  // Hidden columns are skipped, as the grid never selects them.
  for (int step = 0; step < columns; ++step) {
    column = (column + 1) % columns;
    if (!table || !table->isColumnHidden(column)) break;
  }
  const QModelIndex next = model->index(row, column);
  if (next.isValid()) view->setCurrentIndex(next);
  return true;
}
