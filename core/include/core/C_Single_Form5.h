#pragma once

#include "core/C_Global_Form5.h"
#include "vcl/Buttons.h"
#include "vcl/Menus.h"

// Single-record base form: "&Sair" and Esc close it; Enter moves to the next control (the
// next column in a data-aware grid; a new line in a memo).
class TF_Single_Form5 : public TF_Global_Form5 {
 public:
  explicit TF_Single_Form5(QWidget* AOwner);
  QString ClassName() const override { return QStringLiteral("TF_Single_Form5"); }
  bool InheritsFrom(const QString& name) const override {
    return name == QLatin1String("TF_Single_Form5") || TF_Global_Form5::InheritsFrom(name);
  }

  TSpeedButton* B_Sair;
  TPopupMenu* PopupMenu3;
  TMenuItem* Sair1;

  void B_SairClick(TObject* Sender);
  void Sair1Click(TObject* Sender);
  void FormCreate(TObject* Sender);
  void FormKeyPress(TObject* Sender, QChar& Key);
};

// The Enter rule of the base forms: Enter moves to the next control in tab order; in a
// data-aware grid to the next column; a memo keeps it for a new line.
void RegraEnter(TForm& form, QChar& Key);

// Selects the next column of a data-aware grid, from the last back to the first; false when
// the control is not such a grid.
bool SelecionaProximaColuna(QWidget* grid);
