#include "LogotipoProvisorio.h"

#include "report/Units.h"

#include <QHash>
#include <QPainter>

namespace bankslip::forms {

QImage LogotipoProvisorio(const QString& codigo, const QString& banco) {
  static QHash<QString, QImage> feitos;
  const QString chave = codigo + '|' + banco;
  if (auto it = feitos.constFind(chave); it != feitos.constEnd()) return *it;
  // Twice the bank box (130 x 32 design pixels), so print and PDF stay sharp.
  QImage logo(260, 64, QImage::Format_RGB32);
  logo.fill(Qt::white);
  QPainter p(&logo);
  p.setPen(QPen(Qt::black, 2));
  p.drawRect(QRectF(1, 1, 258, 62));
  QFont fonte(report::installedFamily("Arial"));
  fonte.setPixelSize(30);
  fonte.setBold(true);
  p.setFont(fonte);
  p.drawText(QRectF(8, 0, 70, 64), Qt::AlignVCenter | Qt::AlignLeft, codigo);
  fonte.setPixelSize(18);
  fonte.setBold(false);
  p.setFont(fonte);
  p.drawText(QRectF(84, 4, 170, 56), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, banco);
  p.end();
  feitos.insert(chave, logo);
  return logo;
}

}  // namespace bankslip::forms
