#include "vcl/ImgList.h"

#include <QBitmap>

#include "rtl/Exceptions.h"

TImageList::TImageList(QObject* owner, const QString& name, int width, int height)
    : QObject(owner), m_size(width, height) {
  setObjectName(name);
}

void TImageList::SetSize(int width, int height) {
  // The pictures were cut to the old size; a list changes size only while empty.
  if (!m_images.empty() && QSize(width, height) != m_size)
    throw Exception(QStringLiteral("Lista de imagens não vazia: tamanho não pode mudar"));
  m_size = QSize(width, height);
}

int TImageList::Add(const QPixmap& picture) {
  QPixmap image = picture.size() == m_size
                      ? picture
                      : picture.scaled(m_size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  if (Masked && !image.isNull()) {
    const QColor fundo = image.toImage().pixelColor(0, image.height() - 1);
    image.setMask(image.createMaskFromColor(fundo, Qt::MaskInColor));
  }
  m_images.push_back(image);
  return Count() - 1;
}
