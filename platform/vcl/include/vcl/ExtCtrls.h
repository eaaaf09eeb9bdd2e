#pragma once

#include <QFrame>
#include <QLabel>
#include <QPixmap>

#include <functional>

#include "vcl/Controls.h"

enum TBevelCut { bvNone, bvLowered, bvRaised };

class TPanel : public QFrame, public vcl::Control {
 public:
  TPanel(QWidget* parent, const QString& name, const QString& caption = {});
  QString ClassName() const override { return QStringLiteral("TPanel"); }
  QString Caption() const override { return m_caption; }
  void SetCaption(const QString& caption) override;
  void SetBevelOuter(TBevelCut cut);

 protected:
  // The caption keeps filling the panel as aligned panels take their size.
  void resizeEvent(QResizeEvent* event) override;

 private:
  QString m_caption;
  QLabel* m_text = nullptr;
};

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine };

class TBevel : public QFrame, public vcl::Control {
 public:
  TBevel(QWidget* parent, const QString& name, TBevelShape shape = bsBox);
  QString ClassName() const override { return QStringLiteral("TBevel"); }
  void SetShape(TBevelShape shape);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TBevelShape m_shape;
};

class TImage : public QLabel, public vcl::Control {
 public:
  TImage(QWidget* parent, const QString& name);
  QString ClassName() const override { return QStringLiteral("TImage"); }
  void SetPicture(const QPixmap& picture);
  // A picture drawn the first time it is needed (painted, or asked for by Picture()), for a
  // control of a window that may never show.
  void SetPicture(std::function<QPixmap()> draw);
  QPixmap Picture() const;
  void SetStretch(bool stretch);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void drawPending();

  QPixmap m_picture;
  std::function<QPixmap()> m_draw;
};
