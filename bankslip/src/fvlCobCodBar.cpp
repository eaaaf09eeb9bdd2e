/*
 * Turns the digits in Codigo into the slip's typeable line and into an Interleaved 2 of 5 bar
 * code, first as a text of narrow and wide elements and then as an image. Imagem draws what Barras
 * returns, so the two must agree on what '0' and '1' mean.
 */
#include "bankslip/fvlCobCodBar.h"

#include "bankslip/AjustarTexto.h"
#include "rtl/Exceptions.h"

namespace {

// Indexed by digit: five elements each, '0' narrow and '1' wide.
constexpr const char* kPadroes[10] = {"00110", "10001", "01001", "11000", "00101",
                                      "10100", "01100", "00011", "10010", "01010"};

bool SoDigitos(const QString& codigo) {
  for (const QChar c : codigo) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  }
  return true;
}

// Field of the typeable line: the digits, their modulo-10 digit, a "." after `corte` digits.
QString CampoLinha(const QString& digitos, int corte) {
  const QString campo = digitos + CalcularModulo10(digitos);
  return campo.left(corte) + QLatin1Char('.') + campo.mid(corte);
}

}  // namespace

// Expects 44 digits, indexed from 0. The 25 from index 19 are spread over the three fields as 5,
// 10 and 10; the check digit at 4 and the 14 digits after it follow without a modulo-10 digit.
QString TfvlCobCodBar::LinhaDigitavel() const {
  const QString& c = Codigo;
  const QString campo1 = CampoLinha(c.mid(0, 4) + c.mid(19, 5), 5);
  const QString campo2 = CampoLinha(c.mid(24, 10), 5);
  const QString campo3 = CampoLinha(c.mid(34, 10), 5);
  return campo1 + QLatin1Char(' ') + campo2 + QLatin1Char(' ') + campo3 + QLatin1Char(' ') +
         c.mid(4, 1) + QLatin1Char(' ') + c.mid(5, 14);
}

QString TfvlCobCodBar::Barras() const {
  if (!SoDigitos(Codigo)) return QStringLiteral("Erro");
  QString digitos = Codigo;
  // Digits are encoded in pairs, so an odd count gets a leading zero.
  if (digitos.size() % 2 != 0) digitos.prepend(QLatin1Char('0'));

  QString barras;
  barras.reserve(digitos.size() * 5 + 7);
  barras += QLatin1String("0000");
  for (qsizetype i = 0; i + 1 < digitos.size(); i += 2) {
    const char* barra = kPadroes[digitos[i].unicode() - u'0'];
    const char* espaco = kPadroes[digitos[i + 1].unicode() - u'0'];
    // The first digit of a pair sets the bars and the second the spaces: "01" gives "0100101001".
    for (int k = 0; k < 5; ++k) {
      barras += QLatin1Char(barra[k]);
      barras += QLatin1Char(espaco[k]);
    }
  }
  barras += QLatin1String("100");
  return barras;
}

QImage TfvlCobCodBar::Imagem() const {
  // Checked here because Barras would return "Erro", whose letters would be drawn as wide
  // elements.
  if (!SoDigitos(Codigo)) {
    throw Exception(
        QStringLiteral("O código de barras \"%1\" tem caracteres que não são dígitos").arg(Codigo));
  }
  const QString barras = Barras();
  int largura = 0;
  for (const QChar e : barras)
    largura += e == QLatin1Char('0') ? 1 : 3;

  constexpr int kAltura = 50;
  QImage imagem(largura, kAltura, QImage::Format_RGB32);
  // One row is enough to lay the elements out; the others copy it.
  auto* linha = reinterpret_cast<QRgb*>(imagem.scanLine(0));
  int x = 0;
  for (qsizetype k = 0; k < barras.size(); ++k) {
    // Bars fall on even positions: the start has four elements and each pair adds ten.
    const QRgb cor = k % 2 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    const int traco = barras[k] == QLatin1Char('0') ? 1 : 3;
    for (int i = 0; i < traco; ++i)
      linha[x++] = cor;
  }
  for (int y = 1; y < kAltura; ++y)
    std::copy_n(linha, largura, reinterpret_cast<QRgb*>(imagem.scanLine(y)));
  return imagem;
}
