#include "report/Archive.h"

#include "rtl/Exceptions.h"
#include "rtl/FailureReason.h"
#include "rtl/OutputFile.h"

#include <QDataStream>
#include <QFile>

namespace report {

namespace {

constexpr quint32 kMagic = 0x4E565241;  // "NVRA"
constexpr quint16 kVersion = 1;

QDataStream& operator<<(QDataStream& s, const FontSpec& f) {
  return s << f.family << f.size << f.bold << f.italic << f.underline;
}
QDataStream& operator>>(QDataStream& s, FontSpec& f) {
  return s >> f.family >> f.size >> f.bold >> f.italic >> f.underline;
}

QDataStream& operator<<(QDataStream& s, const Primitive& p) {
  return s << quint8(p.kind) << quint8(p.pen) << p.wrap << p.clip << p.smooth << p.filled << p.align
           << p.font << p.image << p.color << p.fill << p.penWidth << p.rect << p.text;
}
QDataStream& operator>>(QDataStream& s, Primitive& p) {
  quint8 kind = 0, pen = 0;
  s >> kind >> pen >> p.wrap >> p.clip >> p.smooth >> p.filled >> p.align >> p.font >> p.image >>
      p.color >> p.fill >> p.penWidth >> p.rect >> p.text;
  p.kind = Primitive::Kind(kind);
  p.pen = Primitive::Pen(pen);
  return s;
}

QDataStream& operator<<(QDataStream& s, const BandPlacement& b) {
  return s << b.name << b.kind << b.top << b.height << quint64(b.firstItem) << quint64(b.itemCount);
}
QDataStream& operator>>(QDataStream& s, BandPlacement& b) {
  quint64 first = 0, count = 0;
  s >> b.name >> b.kind >> b.top >> b.height >> first >> count;
  b.firstItem = size_t(first);
  b.itemCount = size_t(count);
  return s;
}

[[noreturn]] void invalid(const QString& fileName, const QString& why) {
  throw Exception(QStringLiteral("Arquivo de relatório inválido: %1 (%2)").arg(fileName, why));
}

}  // namespace

void writeArchive(const PageStore& pages, const QString& fileName, int from, int to) {
  const int first = from > 0 ? from : 1;
  const int last = to > 0 ? std::min(to, pages.count()) : pages.count();
  OutputFile file(fileName);
  QDataStream s(&file.device());
  s.setVersion(QDataStream::Qt_6_0);
  s << kMagic << kVersion;
  // Fonts and pictures whole: page items refer to them by index.
  s << quint32(pages.fonts().size());
  for (const FontSpec& f : pages.fonts())
    s << f;
  uint32_t images = 0;
  for (int i = 0; i < pages.count(); ++i)
    for (const Primitive& p : pages.page(i).items)
      if (p.kind == Primitive::Kind::Image) images = std::max(images, p.image + 1);
  s << images;
  for (uint32_t i = 0; i < images; ++i)
    s << pages.image(i);
  s << qint32(std::max(0, last - first + 1));
  for (int n = first; n <= last; ++n) {
    const Page& page = pages.page(n - 1);
    s << page.size << quint32(page.items.size());
    for (const Primitive& p : page.items)
      s << p;
    s << quint32(page.bands.size());
    for (const BandPlacement& b : page.bands)
      s << b;
  }
  if (s.status() != QDataStream::Ok) file.fail();
  file.commit();
}

PageStore readArchive(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) throwOpenFailure(fileName);
  QDataStream s(&file);
  s.setVersion(QDataStream::Qt_6_0);
  quint32 magic = 0;
  quint16 version = 0;
  s >> magic >> version;
  if (magic != kMagic) invalid(fileName, QStringLiteral("não é um arquivo de relatório"));
  if (version > kVersion) invalid(fileName, QStringLiteral("versão %1").arg(version));

  PageStore store;
  quint32 fonts = 0;
  s >> fonts;
  for (quint32 i = 0; i < fonts && s.status() == QDataStream::Ok; ++i) {
    FontSpec f;
    s >> f;
    store.fontIndex(f);
  }
  quint32 images = 0;
  s >> images;
  for (quint32 i = 0; i < images && s.status() == QDataStream::Ok; ++i) {
    QImage image;
    s >> image;
    store.imageIndex(image);
  }
  qint32 count = 0;
  s >> count;
  for (qint32 n = 0; n < count && s.status() == QDataStream::Ok; ++n) {
    QSizeF size;
    quint32 items = 0;
    s >> size >> items;
    Page& page = store.addPage(size);
    for (quint32 i = 0; i < items && s.status() == QDataStream::Ok; ++i) {
      Primitive p;
      s >> p;
      if (p.font >= store.fonts().size() && p.kind == Primitive::Kind::Text)
        invalid(fileName, QStringLiteral("fonte desconhecida"));
      if (p.kind == Primitive::Kind::Image && p.image >= images)
        invalid(fileName, QStringLiteral("figura desconhecida"));
      page.items.push_back(std::move(p));
    }
    quint32 bands = 0;
    s >> bands;
    for (quint32 i = 0; i < bands && s.status() == QDataStream::Ok; ++i) {
      BandPlacement b;
      s >> b;
      page.bands.push_back(std::move(b));
    }
  }
  if (s.status() != QDataStream::Ok || !s.atEnd())
    invalid(fileName, QStringLiteral("arquivo incompleto"));
  return store;
}

}  // namespace report
