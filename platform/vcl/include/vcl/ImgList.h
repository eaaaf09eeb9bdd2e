#pragma once

#include <QObject>
#include <QPixmap>
#include <QSize>

#include <vector>

// A list of same-sized pictures that buttons and grids draw by index.
class TImageList : public QObject {
 public:
  TImageList(QObject* owner, const QString& name, int width = 16, int height = 16);
  QString ClassName() const { return QStringLiteral("TImageList"); }

  int Width() const { return m_size.width(); }
  int Height() const { return m_size.height(); }
  void SetSize(int width, int height);
  // Drawn with the colour of the bottom-left pixel left out.
  bool Masked = true;

  int Count() const { return int(m_images.size()); }
  // Scaled to the list's size; returns the picture's index.
  int Add(const QPixmap& picture);
  QPixmap Image(int index) const { return m_images.at(size_t(index)); }
  void Clear() { m_images.clear(); }

 private:
  QSize m_size;
  std::vector<QPixmap> m_images;
};
