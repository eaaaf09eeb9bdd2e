#pragma once

#include <QKeySequence>
#include <QObject>
#include <QString>

#include <vector>

#include "vcl/Classes.h"

class QMenu;
class QAction;

// A shortcut as the class library keeps it: key code plus modifiers (0 for none).
using TShortCut = int;
TShortCut ShortCut(int key, TShiftState shift = {});
TShortCut TextToShortCut(const QString& text);  // "Ctrl+P", "Esc", "Enter", "Alt+Enter"
QString ShortCutToText(TShortCut shortCut);

class TPopupMenu;

class TMenuItem : public QObject {
 public:
  TMenuItem(TPopupMenu* menu, const QString& name, const QString& caption, TShortCut shortCut = 0);

  QString Caption() const { return m_caption; }
  void SetCaption(const QString& caption);
  TShortCut ShortCut() const { return m_shortCut; }
  void SetShortCut(TShortCut shortCut);
  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool enabled);
  bool Visible() const { return m_visible; }
  void SetVisible(bool visible);
  bool IsSeparator() const { return m_caption == QLatin1String("-"); }

  TNotifyEvent OnClick;
  void Click();  // runs OnClick (the caller's guard applies)
  QAction* action() const { return m_action; }

 private:
  QString m_caption;
  TShortCut m_shortCut = 0;
  bool m_enabled = true;
  bool m_visible = true;
  QAction* m_action;
};

// A context menu. Its items' shortcuts work while the control it is attached to (or the form,
// for the form's menu) has the focus, the nearest control's menu first.
class TPopupMenu : public QObject {
 public:
  TPopupMenu(QObject* owner, const QString& name);
  ~TPopupMenu() override;

  TMenuItem* Add(const QString& name, const QString& caption, TShortCut shortCut = 0);
  TMenuItem* AddSeparator(const QString& name);
  const std::vector<TMenuItem*>& Items() const { return m_items; }
  int Count() const { return int(m_items.size()); }

  // The enabled, visible item with this shortcut, or nullptr.
  TMenuItem* FindShortCut(TShortCut shortCut) const;
  void Popup(const QPoint& globalPos);
  // The Qt menu, made when first needed: most forms' menus are only reached by their shortcuts.
  QMenu* menu() const;

 private:
  mutable QMenu* m_menu = nullptr;
  std::vector<TMenuItem*> m_items;
};
