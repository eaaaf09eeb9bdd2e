#include "vcl/Menus.h"

#include <QAction>
#include <QMenu>

#include "vcl/Controls.h"
#include "vcl/Guard.h"

TShortCut ShortCut(int key, TShiftState shift) {
  if (key == Qt::Key_Enter) key = Qt::Key_Return;
  return key | int(shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
}

TShortCut TextToShortCut(const QString& text) {
  const QKeySequence seq = QKeySequence::fromString(text, QKeySequence::PortableText);
  if (seq.isEmpty()) return 0;
  const QKeyCombination c = seq[0];
  return ShortCut(c.key(), c.keyboardModifiers());
}

QString ShortCutToText(TShortCut shortCut) {
  if (!shortCut) return QString();
  // The class library names the key Enter, as it is printed on the keyboard; Qt says Return.
  const int key = shortCut & ~int(Qt::KeyboardModifierMask);
  if (key == Qt::Key_Return) shortCut = (shortCut & int(Qt::KeyboardModifierMask)) | Qt::Key_Enter;
  return QKeySequence(shortCut).toString(QKeySequence::NativeText);
}

namespace {
// The menu's line: the caption, then after a tab the shortcut as the class library names it.
QString textoDoItem(const QString& caption, TShortCut shortCut) {
  return shortCut ? caption + u'\t' + ShortCutToText(shortCut) : caption;
}
}  // namespace

TMenuItem::TMenuItem(TPopupMenu* menu, const QString& name, const QString& caption,
                     TShortCut shortCut)
    : QObject(menu), m_caption(caption), m_shortCut(shortCut), m_action(new QAction(this)) {
  setObjectName(name);
  if (IsSeparator())
    m_action->setSeparator(true);
  else
    m_action->setText(textoDoItem(caption, shortCut));
  // The shortcut is shown in the menu; the forms dispatch it themselves (nearest menu first).
  if (shortCut) {
    m_action->setShortcut(QKeySequence(shortCut));
    m_action->setShortcutContext(Qt::WidgetShortcut);
  }
  QObject::connect(m_action, &QAction::triggered, this,
                   [this] { vcl::guarded(this, [this] { Click(); }); });
}

void TMenuItem::SetCaption(const QString& caption) {
  m_caption = caption;
  m_action->setSeparator(IsSeparator());
  if (!IsSeparator()) m_action->setText(textoDoItem(caption, m_shortCut));
}

void TMenuItem::SetShortCut(TShortCut shortCut) {
  m_shortCut = shortCut;
  m_action->setShortcut(QKeySequence(shortCut));
  if (!IsSeparator()) m_action->setText(textoDoItem(m_caption, shortCut));
}

void TMenuItem::SetEnabled(bool enabled) {
  m_enabled = enabled;
  m_action->setEnabled(enabled);
}

void TMenuItem::SetVisible(bool visible) {
  m_visible = visible;
  m_action->setVisible(visible);
}

void TMenuItem::Click() {
  if (m_enabled && OnClick) OnClick(this);
}

TPopupMenu::TPopupMenu(QObject* owner, const QString& name) : QObject(owner) {
  setObjectName(name);
}

TPopupMenu::~TPopupMenu() {
  delete m_menu;
}

TMenuItem* TPopupMenu::Add(const QString& name, const QString& caption, TShortCut shortCut) {
  auto* item = new TMenuItem(this, name, caption, shortCut);
  m_items.push_back(item);
  if (m_menu) m_menu->addAction(item->action());
  return item;
}

TMenuItem* TPopupMenu::AddSeparator(const QString& name) {
  return Add(name, QStringLiteral("-"));
}

TMenuItem* TPopupMenu::FindShortCut(TShortCut shortCut) const {
  if (!shortCut) return nullptr;
  for (TMenuItem* item : m_items)
    if (item->ShortCut() == shortCut && item->Enabled() && item->Visible() && !item->IsSeparator())
      return item;
  return nullptr;
}

QMenu* TPopupMenu::menu() const {
  if (!m_menu) {
    m_menu = new QMenu;
    for (TMenuItem* item : m_items)
      m_menu->addAction(item->action());
  }
  return m_menu;
}

void TPopupMenu::Popup(const QPoint& globalPos) {
  menu()->popup(globalPos);
}
