#include "vcl/Controls.h"

#include <QApplication>
#include <QHash>

#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Guard.h"

namespace vcl {

namespace {
// Made with the first control and freed with the last one: the application object frees the
// last controls while the library unloads, when no static of its own can be relied on.
QHash<const QWidget*, Control*>* g_controls = nullptr;
}  // namespace

Control::Control(QWidget* self, const QString& name) : m_self(self) {
  if (!name.isEmpty()) self->setObjectName(name);
  if (!g_controls) g_controls = new QHash<const QWidget*, Control*>;
  g_controls->insert(self, this);
}

Control::~Control() {
  if (g_controls) {
    g_controls->remove(m_self);
    if (g_controls->isEmpty()) {
      delete g_controls;
      g_controls = nullptr;
    }
  }
  for (TForm* form : application().Forms())
    if (form->trackedControl() == this) form->focusMovedTo(nullptr);
}

Control* Control::of(const QWidget* widget) {
  return widget && g_controls ? g_controls->value(widget, nullptr) : nullptr;
}

Control* Control::owning(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget())
    if (Control* c = of(w)) return c;
  return widget ? of(widget->window()) : nullptr;
}

QString Control::Hint() const {
  return m_self->toolTip();
}

void Control::SetHint(const QString& hint) {
  m_self->setToolTip(hint);
}

void Control::SetVisible(bool visible) {
  m_self->setVisible(visible);
}

void Control::SetBounds(int left, int top, int width, int height) {
  m_self->setGeometry(left, top, width, height);
  if (m_align != alNone && m_self->parentWidget()) realign(m_self->parentWidget());
}

void Control::SetAlign(TAlign align) {
  m_align = align;
  if (m_self->parentWidget() && !m_self->isWindow()) realign(m_self->parentWidget());
}

void Control::SetColor(const QColor& color) {
  QPalette p = m_self->palette();
  p.setColor(QPalette::Window, color);
  p.setColor(QPalette::Base, color);
  p.setColor(QPalette::Button, color);
  m_self->setPalette(p);
  m_self->setAutoFillBackground(true);
}

void Control::SetFontColor(const QColor& color) {
  QPalette p = m_self->palette();
  // The disabled colours stay the style's, so a disabled control still looks disabled.
  for (auto group : {QPalette::Active, QPalette::Inactive})
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
      p.setColor(group, role, color);
  m_self->setPalette(p);
}

void Control::SetFontBold(bool bold) {
  QFont f = m_self->font();
  f.setBold(bold);
  m_self->setFont(f);
}

void Control::SetFontSize(int points) {
  QFont f = m_self->font();
  f.setPointSize(points);
  m_self->setFont(f);
}

void Control::SetFocus() {
  m_self->setFocus(Qt::OtherFocusReason);
  // Without an active window Qt reports no focus change; the form tracks it all the same.
  if (TForm* form = formOf(m_self); form && !form->isActiveWindow()) form->focusMovedTo(m_self);
}

bool Control::Focused() const {
  TForm* form = formOf(m_self);
  return form ? form->ActiveControl() == m_self : m_self->hasFocus();
}

bool Control::CanFocus() const {
  return m_self->isVisible() && m_self->isEnabled() && m_self->focusPolicy() != Qt::NoFocus;
}

void Control::SetTabStop(bool tabStop) {
  m_self->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::NoFocus);
}

void Control::Click() {
  if (OnClick) OnClick(m_self);
}

void Control::fireGuarded(const TNotifyEvent& event) {
  fire(event, m_self);
}

void realign(QWidget* container) {
  if (auto* toolBar = dynamic_cast<TToolBar*>(Control::of(container))) {
    toolBar->layoutButtons();
    return;
  }
  QRect r = container->contentsRect();
  QList<std::pair<QWidget*, TAlign>> aligned;
  for (QObject* o : container->children()) {
    if (!o->isWidgetType()) continue;
    auto* w = static_cast<QWidget*>(o);
    Control* c = Control::of(w);
    if (!c || w->isWindow() || w->isHidden() || c->Align() == alNone) continue;
    aligned.append({w, c->Align()});
  }
  for (TAlign pass : {alTop, alBottom, alLeft, alRight, alClient}) {
    for (auto [w, align] : aligned) {
      if (align != pass) continue;
      switch (align) {
        case alTop:
          w->setGeometry(r.left(), r.top(), r.width(), w->height());
          r.setTop(r.top() + w->height());
          break;
        case alBottom:
          w->setGeometry(r.left(), r.bottom() + 1 - w->height(), r.width(), w->height());
          r.setBottom(r.bottom() - w->height());
          break;
        case alLeft:
          w->setGeometry(r.left(), r.top(), w->width(), r.height());
          r.setLeft(r.left() + w->width());
          break;
        case alRight:
          w->setGeometry(r.right() + 1 - w->width(), r.top(), w->width(), r.height());
          r.setRight(r.right() - w->width());
          break;
        case alClient:
          w->setGeometry(r);
          break;
        case alNone:
          break;
      }
    }
  }
}

Qt::Alignment qtAlignment(TAlignment a) {
  switch (a) {
    case taRightJustify:
      return Qt::AlignRight | Qt::AlignVCenter;
    case taCenter:
      return Qt::AlignHCenter | Qt::AlignVCenter;
    case taLeftJustify:
      break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

QString stripAccelerator(const QString& caption) {
  QString out;
  out.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == u'&') {
      if (i + 1 < caption.size() && caption[i + 1] == u'&')
        out += u'&';
      else
        continue;
      ++i;
      continue;
    }
    out += caption[i];
  }
  return out;
}

}  // namespace vcl
