#include "vcl/DBCtrls.h"

#include <QKeyEvent>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleOptionFrame>

#include "db/TDataSet.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include "rtl/Format.h"
#include "vcl/Application.h"
#include "vcl/Guard.h"

namespace {
// Puts the dataset in edit mode for a control's change, as the data source allows.
bool beginEdit(TDataSource* source) {
  if (!source || !source->DataSet() || !source->DataSet()->Active()) return false;
  TDataSet* ds = source->DataSet();
  if (ds->State() == dsEdit || ds->State() == dsInsert) return true;
  if (!source->AutoEdit() || !ds->CanModify()) return false;
  source->Edit();
  return ds->State() == dsEdit || ds->State() == dsInsert;
}

// The characters a field's text can hold: any for text, dates and the rest.
bool canHold(const TField& f, QChar c) {
  const TFieldType t = f.DataType();
  const bool integer = db::isIntegerType(t);
  if (!integer && !db::isFloatType(t)) return true;
  if (c.isDigit() || c == u'+' || c == u'-') return true;
  return !integer && (c == FormatSettings().DecimalSeparator || c == u'e' || c == u'E');
}

// An integer column holds 64 bits: a text of digits past them is not taken (typed, pasted or
// set), so the clerk never meets a conversion error for a whole number. Any other text is the
// field's to judge when it is written.
class WholeNumberValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
    const QString t = Trim(input);
    int64_t v = 0;
    return digits.match(t).hasMatch() && !TryStrToInt64(t, v) ? Invalid : Acceptable;
  }
};

}  // namespace

TDBEdit::TDBEdit(QWidget* parent, const QString& name)
    : QLineEdit(parent), vcl::Control(this, name), m_wholeNumber(new WholeNumberValidator(this)) {
  m_link.onDataSetChanged = [this] { reset(); };
  m_link.onScrolled = [this] { reset(); };
  m_link.onStateChanged = [this] {
    const TDataSet* ds = m_link.DataSet();
    if (!ds || (ds->State() != dsEdit && ds->State() != dsInsert)) reset();
  };
  m_link.onRecordChanged = [this](TField* f) {
    if (!f || f == Field()) reset();
  };
  m_link.onUpdateRecord = [this] { UpdateRecord(); };
  QObject::connect(this, &QLineEdit::textEdited, this, [this] { typed(); });
  // Return, or a paste that ends the edit: the text goes into the field now. Leaving the edit
  // writes it through BeforeExit, which can keep the focus.
  QObject::connect(this, &QLineEdit::editingFinished, this, [this] {
    if (!m_leaving) vcl::guarded(this, [this] { UpdateRecord(); });
  });
  QObject::connect(this, &QLineEdit::textChanged, this, [this] {
    if (!m_refreshing) fireGuarded(OnChange);
  });
}

void TDBEdit::SetDataField(const QString& field) {
  m_field = field;
  reset();
}

void TDBEdit::SetReadOnly(bool readOnly) {
  m_readOnly = readOnly;
  refresh();
}

void TDBEdit::reset() {
  if (m_refreshing) return;
  m_modified = false;
  refresh();
}

void TDBEdit::refresh() {
  if (m_refreshing) return;
  m_refreshing = true;
  TField* f = Field();
  if (!m_modified) {
    const bool editing = f && hasFocus();
    const QString t = f ? (editing ? f->AsString() : f->DisplayText()) : QString();
    if (t != text()) {
      setText(t);
      // Unfocused, a long text shows its start, not the end where setText leaves the caret.
      if (!hasFocus()) setCursorPosition(0);
    }
  }
  setReadOnly(m_readOnly || !f || f->ReadOnly());
  // A text field takes no more characters than it holds.
  setMaxLength(f && db::isStringType(f->DataType()) && f->Size() > 0 ? f->Size() : 32767);
  setValidator(f && db::isIntegerType(f->DataType()) ? m_wholeNumber : nullptr);
  m_refreshing = false;
}

void TDBEdit::focusOutEvent(QFocusEvent* event) {
  m_leaving = true;
  const auto done = qScopeGuard([this] { m_leaving = false; });
  QLineEdit::focusOutEvent(event);
  // Left, the edit shows the start of a text longer than it; not when a menu or another
  // window takes the focus for a moment.
  if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
    setCursorPosition(0);
}

int TDBEdit::widthForCharacters(int characters) const {
  // Capitals: a description in capitals is the widest the clerks type.
  static const QString capitals = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  const QFontMetrics fm(font());
  const int text = (fm.horizontalAdvance(capitals) * characters + 25) / 26;
  // What QLineEdit adds about its text: its margins, then the style's frame.
  const QMargins tm = textMargins();
  const QMargins cm = contentsMargins();
  QStyleOptionFrame opt;
  initStyleOption(&opt);
  const QSize inner(text + 2 * 2 + tm.left() + tm.right() + cm.left() + cm.right(),
                    fm.height() + tm.top() + tm.bottom() + cm.top() + cm.bottom());
  return style()->sizeFromContents(QStyle::CT_LineEdit, &opt, inner, this).width();
}

void TDBEdit::keyPressEvent(QKeyEvent* event) {
  const QString typed = event->text();
  const bool control = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
  if (TField* f = Field();
      f && !control && !typed.isEmpty() && typed.at(0) >= u' ' && !canHold(*f, typed.at(0))) {
    Beep();
    event->accept();
    return;
  }
  if (validator() && !control && !typed.isEmpty() && typed.at(0) >= u' ' && !isReadOnly()) {
    // A digit past what the column holds is refused as a letter is.
    QString next = text();
    int at = cursorPosition();
    if (hasSelectedText()) {
      at = selectionStart();
      next.remove(at, selectedText().size());
    }
    next.insert(at, typed);
    if (validator()->validate(next, at) == QValidator::Invalid) {
      Beep();
      event->accept();
      return;
    }
  }
  QLineEdit::keyPressEvent(event);
}

void TDBEdit::typed() {
  vcl::guarded(this, [&] {
    TField* f = Field();
    bool editing = false;
    {
      // Entering edit mode tells the controls; the text being typed stays as it is.
      m_refreshing = true;
      const auto done = qScopeGuard([this] { m_refreshing = false; });
      editing = f && beginEdit(DataSource());
    }
    if (!editing) {
      reset();  // the dataset refuses: the field's value comes back
      return;
    }
    m_modified = true;
  });
}

void TDBEdit::UpdateRecord() {
  if (!m_modified) return;
  TField* f = Field();
  m_refreshing = true;
  const auto done = qScopeGuard([this] { m_refreshing = false; });
  if (!f || !beginEdit(DataSource())) {
    m_refreshing = false;
    reset();
    return;
  }
  try {
    f->SetAsString(text());
  } catch (...) {
    // The field keeps its value and the edit shows it, selected for the clerk to type again.
    m_refreshing = false;
    reset();
    selectAll();
    throw;
  }
  m_modified = false;
}

TDBMemo::TDBMemo(QWidget* parent, const QString& name)
    : QPlainTextEdit(parent), vcl::Control(this, name) {
  setTabChangesFocus(true);
  m_link.onDataSetChanged = [this] { refresh(); };
  m_link.onScrolled = [this] { refresh(); };
  m_link.onRecordChanged = [this](TField* f) {
    if (!f || f == Field()) refresh();
  };
  QObject::connect(this, &QPlainTextEdit::textChanged, this, [this] {
    if (m_refreshing) return;
    vcl::guarded(this, [this] {
      TField* f = Field();
      if (!f || m_readOnly || !beginEdit(DataSource())) {
        refresh();
        return;
      }
      m_refreshing = true;
      const auto done = qScopeGuard([this] { m_refreshing = false; });
      QString t = toPlainText();
      t.replace(QLatin1String("\n"), QLatin1String("\r\n"));
      f->SetAsString(t);
    });
    fireGuarded(OnChange);
  });
}

bool TDBMemo::InheritsFrom(const QString& name) const {
  return name == QLatin1String("TDBMemo") || name == QLatin1String("TCustomMemo");
}

void TDBMemo::SetDataField(const QString& field) {
  m_field = field;
  refresh();
}

void TDBMemo::SetReadOnly(bool readOnly) {
  m_readOnly = readOnly;
  setReadOnly(readOnly);
}

void TDBMemo::refresh() {
  if (m_refreshing) return;
  m_refreshing = true;
  TField* f = Field();
  QString t = f ? f->AsString() : QString();
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  if (t != toPlainText()) setPlainText(t);
  m_refreshing = false;
}

TDBLookupComboBox::TDBLookupComboBox(QWidget* parent, const QString& name)
    : QComboBox(parent), vcl::Control(this, name) {
  setEditable(false);
  m_list.onDataSetChanged = [this] { reload(); };
  m_list.onRecordChanged = [this](TField*) { reload(); };
  m_data.onDataSetChanged = [this] { followDataField(); };
  m_data.onScrolled = [this] { followDataField(); };
  m_data.onRecordChanged = [this](TField* f) {
    if (!f || f->FieldName().compare(m_dataField, Qt::CaseInsensitive) == 0) followDataField();
  };
  // Every change of the item moves the list's row, whether the user picked it or code (or a
  // script) set it: what the box shows is always the row the form works with.
  QObject::connect(this, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (!m_updating) vcl::guarded(this, [this, i] { chosen(i); });
  });
}

void TDBLookupComboBox::SetKeyField(const QString& field) {
  m_keyField = field;
  reload();
}

void TDBLookupComboBox::SetListField(const QString& field) {
  m_listField = field;
  reload();
}

void TDBLookupComboBox::SetDataField(const QString& field) {
  m_dataField = field;
  followDataField();
}

void TDBLookupComboBox::reload() {
  if (m_updating) return;
  m_updating = true;
  clear();
  m_keys.clear();
  TField* key = m_list.Field(m_keyField);
  TField* shown = m_list.Field(m_listField.section(u';', 0, 0));
  if (key && shown) {
    TDataSet* ds = m_list.DataSet();
    const int n = ds->RecordCount();
    for (int r = 1; r <= n; ++r) {
      m_keys.append(ds->ValueAt(r, *key));
      addItem(ds->DisplayTextAt(r, *shown));
    }
  }
  setCurrentIndex(indexOfKey(m_key));
  m_updating = false;
}

int TDBLookupComboBox::indexOfKey(const Variant& key) const {
  if (key.IsNull() || key.IsEmpty()) return -1;
  for (int i = 0; i < m_keys.size(); ++i)
    if (m_keys[i] == key) return i;
  return -1;
}

void TDBLookupComboBox::select(const Variant& key, bool moveCursor) {
  const int index = indexOfKey(key);
  m_key = index >= 0 ? m_keys[index] : (key.IsEmpty() ? Variant::Null() : key);
  m_updating = true;
  setCurrentIndex(index);
  m_updating = false;
  if (moveCursor && index >= 0) m_list.DataSet()->SetRecNo(index + 1);
}

void TDBLookupComboBox::SetKeyValue(const Variant& key) {
  select(key, true);
}

void TDBLookupComboBox::chosen(int index) {
  if (index < 0 || index >= m_keys.size()) return;
  const Variant key = m_keys[index];
  select(key, true);
  if (TField* f = m_data.Field(m_dataField)) {
    if (beginEdit(m_data.DataSource())) f->SetAsVariant(key);
  }
  if (OnClick) OnClick(this);
  if (OnChange) OnChange(this);
}

void TDBLookupComboBox::followDataField() {
  if (m_dataField.isEmpty()) return;
  TField* f = m_data.Field(m_dataField);
  select(f ? f->AsVariant() : Variant::Null(), false);
}
