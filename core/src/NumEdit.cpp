#include "core/NumEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QValidator>

#include "rtl/Format.h"
#include "rtl/FormatSettings.h"
#include "vcl/Application.h"
#include "vcl/Guard.h"

namespace {

constexpr QChar kBackspace(8);
constexpr QChar kCopia(3);
constexpr QChar kCola(22);
constexpr QChar kRecorta(24);

// The edit's own handling of a typed character or Backspace.
TNumEditResultado digita(const TNumEditTecla& e, QChar tecla) {
  QString t = e.texto;
  int cursor = e.cursor;
  if (e.selTamanho > 0) {
    t.remove(e.selInicio, e.selTamanho);
    cursor = e.selInicio;
    if (tecla == kBackspace) return {t, cursor, false, false};
  } else if (tecla == kBackspace) {
    if (cursor > 0) t.remove(--cursor, 1);
    return {t, cursor, false, false};
  }
  t.insert(cursor, tecla);
  return {t, cursor + 1, false, false};
}

// The digits a double keeps exactly: a text with more would read as another number.
constexpr int kDigitosExatos = 15;

// A paste (or any edit but a key) that would give the box more digits than it keeps is refused.
class DigitosExatos : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& texto, int&) const override {
    return CabeNoNumEdit(texto) ? Acceptable : Invalid;
  }
};

}  // namespace

bool CabeNoNumEdit(const QString& texto) {
  int digitos = 0;
  for (QChar c : texto) {
    if (c < u'0' || c > u'9') continue;
    if (digitos == 0 && c == u'0') continue;  // a leading zero is no digit of the value
    if (++digitos > kDigitosExatos) return false;
  }
  return true;
}

double ValorNumEdit(const QString& texto, QChar separador) {
  QString s = QStringLiteral("0");
  bool temSeparador = false;
  for (QChar c : texto) {
    if (c >= u'0' && c <= u'9') {
      s += c;
    } else if (c == separador && !temSeparador) {
      s += u'.';
      temSeparador = true;
    }
  }
  const double v = s.toDouble();
  return v != 0 && texto.startsWith(u'-') ? -v : v;
}

QString TextoNumEdit(double valor, int decimals, bool separadores) {
  QString formato = separadores ? QStringLiteral("#,0") : QStringLiteral("0");
  if (decimals > 0) formato += u'.' + QString(decimals, u'0');
  return FormatFloat(formato, valor);
}

TNumEditResultado FiltraTeclaNumEdit(const TNumEditTecla& e, QChar tecla, int decimals,
                                     QChar separador) {
  const TNumEditResultado recusa{e.texto, e.cursor, true, false};
  if (tecla == u',' || tecla == u'.') tecla = separador;
  const bool digito = tecla >= u'0' && tecla <= u'9';
  const bool clipboard = tecla == kCopia || tecla == kCola || tecla == kRecorta;
  if (!digito && tecla != separador && tecla != u'-' && tecla != kBackspace && !clipboard)
    return recusa;
  const double valor = ValorNumEdit(e.texto, separador);
  // Nothing can be typed before the minus sign.
  if (tecla != u'-' && valor < 0 && e.cursor == 0 && e.selTamanho == 0) return recusa;
  if (tecla == separador && decimals == 0) return recusa;
  if (clipboard) return {e.texto, e.cursor, false, true};

  const bool tudo = e.selTamanho == e.texto.size();
  if (tecla == u'-') {
    if (tudo) return digita(e, tecla);
    if (valor > 0) return {u'-' + e.texto, e.cursor + 1, false, false};
    if (valor < 0) return {e.texto.mid(1), qMax(0, e.cursor - 1), false, false};
    return {e.texto, e.cursor, false, false};
  }

  const int posSeparador = e.texto.indexOf(separador);
  if (tecla == separador) {
    if (posSeparador >= 0 && !tudo) return {e.texto, posSeparador + 1, false, false};
    TNumEditTecla s = e;
    if (!tudo && s.texto.size() - s.cursor > decimals) s.texto.truncate(s.cursor + decimals);
    return digita(s, tecla);
  }

  if (digito && posSeparador >= 0 && e.cursor > posSeparador && e.selTamanho == 0 &&
      e.texto.size() - posSeparador - 1 >= decimals) {
    if (e.cursor >= e.texto.size()) return recusa;
    TNumEditTecla s = e;
    s.texto.chop(1);  // the new digit pushes the last one out
    return digita(s, tecla);
  }
  const TNumEditResultado r = digita(e, tecla);
  return digito && !CabeNoNumEdit(r.texto) ? recusa : r;
}

TNumEdit::TNumEdit(QWidget* parent, const QString& name) : QLineEdit(parent), Control(this, name) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  setValidator(new DigitosExatos(this));
  vcl::Control::OnExit = [this](TObject* Sender) {
    if (!ConfereFaixa()) return;
    update();
    if (OnExit) OnExit(Sender);
  };
}

TNumEdit::~TNumEdit() = default;

double TNumEdit::Value() const {
  // The form designer shows the name for a zero value.
  if (text() == objectName()) return 0;
  return ValorNumEdit(text(), FormatSettings().DecimalSeparator);
}

void TNumEdit::SetValue(double value) {
  setText(TextoNumEdit(value, FDecimals, false));
  selecionaSeFocado();
  update();
}

void TNumEdit::SetDecimals(int decimals) {
  const double v = Value();
  FDecimals = qBound(0, decimals, 255);
  SetValue(v);
}

void TNumEdit::SetShowSeparator(bool show) {
  if (show == FShowSeparator) return;
  FShowSeparator = show;
  update();
}

void TNumEdit::SetAlignment(TAlignment alignment) {
  FAlignment = alignment;
  const Qt::Alignment h = alignment == taLeftJustify    ? Qt::AlignLeft
                          : alignment == taRightJustify ? Qt::AlignRight
                                                        : Qt::AlignHCenter;
  setAlignment(h | Qt::AlignVCenter);
  selecionaSeFocado();
}

QString TNumEdit::TextoExibido() const {
  return TextoNumEdit(Value(), FDecimals, FShowSeparator);
}

bool TNumEdit::ConfereFaixa() {
  if (FMaxValue == 0 && FMinValue == 0) return true;
  const double v = Value();
  if (FMinValue <= v && v <= FMaxValue) return true;
  if (OnOutOfRange)
    OnOutOfRange(this);
  else
    Beep();
  selectAll();
  setFocus(Qt::OtherFocusReason);
  return false;
}

void TNumEdit::selecionaSeFocado() {
  if (hasFocus()) selectAll();
}

void TNumEdit::focusInEvent(QFocusEvent* event) {
  setText(TextoNumEdit(Value(), FDecimals, false));
  QLineEdit::focusInEvent(event);
  selectAll();
  // Qt gives the focus before the press that brought it arrives: that press still counts as
  // a click on a control without the focus.
  m_focoPeloClique = event->reason() == Qt::MouseFocusReason;
}

void TNumEdit::focusOutEvent(QFocusEvent* event) {
  m_focoPeloClique = false;
  QLineEdit::focusOutEvent(event);
}

void TNumEdit::mousePressEvent(QMouseEvent* event) {
  const bool tinhaFoco = hasFocus() && !m_focoPeloClique;
  m_focoPeloClique = false;
  QLineEdit::mousePressEvent(event);
  if (!tinhaFoco && event->button() == Qt::LeftButton) selectAll();
}

void TNumEdit::keyPressEvent(QKeyEvent* event) {
  QChar tecla;
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  if (event->key() == Qt::Key_Backspace)
    tecla = kBackspace;
  else if (ctrl && event->key() == Qt::Key_C)
    tecla = kCopia;
  else if (ctrl && event->key() == Qt::Key_V)
    tecla = kCola;
  else if (ctrl && event->key() == Qt::Key_X)
    tecla = kRecorta;
  else if (!ctrl && !event->text().isEmpty() && event->text().at(0) >= u' ')
    tecla = event->text().at(0);
  else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
           event->key() == Qt::Key_Escape)
    tecla = QChar(event->key() == Qt::Key_Escape ? 27 : 13);
  if (tecla.isNull()) {
    // Caret movement and other keys that type nothing.
    QLineEdit::keyPressEvent(event);
    return;
  }
  TNumEditTecla estado{text(), cursorPosition(), 0, 0};
  if (hasSelectedText()) {
    estado.selInicio = selectionStart();
    estado.selTamanho = int(selectedText().size());
  }
  const TNumEditResultado r =
      FiltraTeclaNumEdit(estado, tecla, FDecimals, FormatSettings().DecimalSeparator);
  if (r.beep) {
    Beep();
    event->accept();
    return;
  }
  if (r.repassa) {
    const QString antes = text();
    QLineEdit::keyPressEvent(event);
    // A paste the box refuses leaves the text as it was.
    if (tecla == kCola && text() == antes && !QApplication::clipboard()->text().isEmpty()) Beep();
    return;
  }
  setText(r.texto);
  setCursorPosition(r.cursor);
  event->accept();
}

void TNumEdit::paintEvent(QPaintEvent* event) {
  if (hasFocus()) {
    QLineEdit::paintEvent(event);
    return;
  }
  QPainter p(this);
  QStyleOptionFrame frame;
  initStyleOption(&frame);
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &p, this);
  const QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &frame, this);
  const QMargins m = textMargins();
  const int base = hasFrame() ? 1 : 0;
  const QRect texto = area.adjusted(base + m.left() + 1, base, -(base + m.left() + 1), -base);
  p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
  p.setFont(font());
  const int h = FAlignment == taLeftJustify    ? Qt::AlignLeft
                : FAlignment == taRightJustify ? Qt::AlignRight
                                               : Qt::AlignHCenter;
  p.setClipRect(area);
  p.drawText(texto, h | Qt::AlignVCenter, TextoExibido());
}
