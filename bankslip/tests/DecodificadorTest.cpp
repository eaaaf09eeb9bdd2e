// The bar picture read back by an outside decoder (zbarimg, from Debian's zbar-tools).

#include "RegisteredBanks.h"

#include "bankslip/fvlCobCodBar.h"

#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace bankslip::tests {
namespace {

// The picture on white, with a quiet zone of ten narrow bars and more on each side.
QImage ComZonaDeSilencio(const QImage& barras) {
  constexpr int kMargem = 20;
  QImage pagina(barras.width() + 2 * kMargem, barras.height() + 2 * kMargem, QImage::Format_RGB32);
  pagina.fill(Qt::white);
  QPainter p(&pagina);
  p.drawImage(kMargem, kMargem, barras);
  return pagina;
}

class BarCodeDecoder : public RegisteredBanks {};

TEST_F(BarCodeDecoder, ZbarReadsTheSame44Digits) {
  const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
  if (zbarimg.isEmpty()) GTEST_SKIP() << "zbarimg not installed (Debian package zbar-tools)";

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  int n = 0;
  for (const char* banco : {"341", "237", "001", "104", "021", "756"}) {
    auto t = MakeTitle(QLatin1String(banco), {{"Cedente.CodigoConvenio", "1234567"}});
    const auto codigo = t->CodigoBarra();
    const QString arquivo = dir.filePath(QStringLiteral("barras%1.png").arg(n++));
    ASSERT_TRUE(ComZonaDeSilencio(codigo->Imagem()).save(arquivo));

    QProcess zbar;
    zbar.start(zbarimg, {QStringLiteral("--quiet"), QStringLiteral("--raw"),
                         QStringLiteral("-Sdisable"), QStringLiteral("-Si25.enable"), arquivo});
    ASSERT_TRUE(zbar.waitForFinished(30000));
    EXPECT_EQ(zbar.exitCode(), 0) << banco << ": " << zbar.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromLatin1(zbar.readAllStandardOutput()).trimmed(), codigo->Codigo) << banco;
  }
}

}  // namespace
}  // namespace bankslip::tests
