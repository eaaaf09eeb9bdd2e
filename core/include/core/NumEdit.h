#pragma once

#include <QLineEdit>

#include "vcl/Classes.h"
#include "vcl/Controls.h"

// The keystroke rules of TNumEdit, apart from the control. A key is a character: digits,
// ',' or '.', '-', Backspace (8), Ctrl+C (3), Ctrl+V (22), Ctrl+X (24) or anything else.
struct TNumEditTecla {
  QString texto;
  int cursor = 0;      // caret position
  int selInicio = 0;   // selection start
  int selTamanho = 0;  // selected characters (0: none)
};
struct TNumEditResultado {
  QString texto;
  int cursor = 0;
  bool beep = false;     // the key was refused
  bool repassa = false;  // a clipboard key: the edit handles it itself
};
TNumEditResultado FiltraTeclaNumEdit(const TNumEditTecla& estado, QChar tecla, int decimals,
                                     QChar separador);

// Whether a TNumEdit text holds no more digits than the value keeps exactly (15, leading zeros
// aside): a key or a paste that would pass them is refused.
bool CabeNoNumEdit(const QString& texto);
// The number a TNumEdit text stands for: its digits and first decimal separator, negated
// when the text begins with "-"; anything else is skipped.
double ValorNumEdit(const QString& texto, QChar separador);
// The text of a value: fixed notation with `decimals` places, thousands separators if asked.
QString TextoNumEdit(double valor, int decimals, bool separadores);

// Single-line numeric edit with a fixed count of decimal places. Focused it shows the plain
// number and lets only a well-formed number be typed; unfocused it paints the number with
// thousands separators if asked. On leaving it can check a range and keep the focus.
class TNumEdit : public QLineEdit, public vcl::Control {
 public:
  TNumEdit(QWidget* parent, const QString& name);
  ~TNumEdit() override;
  QString ClassName() const override { return QStringLiteral("TNumEdit"); }

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment alignment);
  int Decimals() const { return FDecimals; }
  void SetDecimals(int decimals);
  double MaxValue() const { return FMaxValue; }
  void SetMaxValue(double v) { FMaxValue = v; }
  double MinValue() const { return FMinValue; }
  void SetMinValue(double v) { FMinValue = v; }
  bool ShowSeparator() const { return FShowSeparator; }
  void SetShowSeparator(bool show);
  double Value() const;
  void SetValue(double value);
  QString Text() const { return text(); }
  void SetText(const QString& t) { setText(t); }

  TNotifyEvent OnOutOfRange;
  // The control's own exit event, raised only when the range check passes. (The forms
  // layer calls the range check through vcl::Control::OnExit.)
  TNotifyEvent OnExit;

  // The text the control paints while it has no focus.
  QString TextoExibido() const;
  // The range check of leaving: true when the focus may go.
  bool ConfereFaixa();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void selecionaSeFocado();

  TAlignment FAlignment = taRightJustify;
  int FDecimals = 2;
  double FMaxValue = 0;
  double FMinValue = 0;
  bool FShowSeparator = true;
  bool m_focoPeloClique = false;  // the focus came with a press not yet seen
};
