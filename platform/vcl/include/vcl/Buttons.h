#pragma once

#include <QIcon>
#include <QPushButton>
#include <QToolButton>

#include "vcl/Controls.h"

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

// Flat toolbar button with a glyph; a click runs OnClick under the guard.
class TSpeedButton : public QToolButton, public vcl::Control {
 public:
  TSpeedButton(QWidget* parent, const QString& name, const QString& caption = {});
  QString ClassName() const override { return QStringLiteral("TSpeedButton"); }
  QString Caption() const override { return m_caption; }
  void SetCaption(const QString& caption) override;
  void SetGlyph(const QIcon& glyph);
  void SetLayout(TButtonLayout layout);
  void SetFlat(bool flat) { setAutoRaise(flat); }

 protected:
  // Flat at rest; framed as a button under the mouse and while it has the focus.
  void paintEvent(QPaintEvent* event) override;
  // Given the focus (SetTabStop), Space and Enter press it.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QString m_caption;
};

class TButton : public QPushButton, public vcl::Control {
 public:
  TButton(QWidget* parent, const QString& name, const QString& caption = {});
  QString ClassName() const override { return QStringLiteral("TButton"); }
  QString Caption() const override { return m_caption; }
  void SetCaption(const QString& caption) override;
  // A non-zero result closes a modal form with it when clicked.
  TModalResult ModalResult = mrNone;
  void Click() override;

 private:
  QString m_caption;
};
