// Cooperative banks: SICREDI (748) and SICOOB (756).

#include "bancos/NV_BANCOS.h"
#include "bancos/Regras.h"

using namespace bankslip::regras;

namespace {

// Issuer code 5, or the account 5 when the issuer code is all zeros.
QString Cedente748(const TfvlTitulo& t) {
  // The comparison works on the padded code, so a code of "0" also falls back to the account.
  const QString ced = Ced(t, 5);
  return ced == QLatin1String("00000") ? NumeroConta(t, 5) : ced;
}

QString CedenteSicoob(const TfvlTitulo& t) {
  // Zeros are stripped first so that a code stored with more than six positions fits: "000012345"
  // becomes "12345" and then "012345".
  return ZerosEsquerda(RemoverZerosEsquerda(t.Cedente.CodigoCedente), 6);
}

// Weights 3, 1, 9, 7 repeat from the left over 4 + 10 + 7 = 21 digits, so each part must have its
// full width or later digits get the wrong weight. Agency 1, client 0 and number 1 give 1*7 + 1*3
// = 10, and 11 - 10 = 1.
QString CalcularDigitoSicoob(const QString& AAgencia, const QString& ACliente,
                             const QString& ANossoNumero) {
  static constexpr int kPesos[4] = {3, 1, 9, 7};
  const QString digitos =
      ZerosEsquerda(AAgencia, 4) + ZerosEsquerda(ACliente, 10) + ZerosEsquerda(ANossoNumero, 7);
  int soma = 0;
  for (qsizetype i = 0; i < digitos.size(); ++i)
    soma += bankslip::DigitValue(digitos[i]) * kPesos[i % 4];
  const int d = 11 - soma % 11;
  // Remainders 0 and 1 lead to 11 and 10, and both become 0 to keep a single digit.
  return QString::number(d > 9 ? 0 : d);
}

}  // namespace

QString TfvlBanco748::CalcularDigitoNossoNumero(const TfvlTitulo& t) {
  // The digit covers agency, post, issuer and number in this order, with the same account fallback
  // as the free field.
  return CalcularModulo11(
      Agencia(t) + ZerosEsquerda(Conta(t).PostoAgencia, 2) + Cedente748(t) + Nosso(t, 8), 9);
}

QString TfvlBanco748::GetCampoLivreCodigoBarra(const TfvlTitulo& t) {
  // The digit is appended to the number before padding, so the pair fills 9 positions. The parts
  // ask for 1 + 1 + 9 + 4 + 2 + 5 + 2 = 24, and a modulo 11 over all of them is the 25th.
  const QString campo = (t.CobrancaRegistrada == 1 ? "1" : "3") + Carteira(t, 1) +
                        ZerosEsquerda(t.NossoNumero + CalcularDigitoNossoNumero(t), 9) +
                        Agencia(t) + ZerosEsquerda(Conta(t).PostoAgencia, 2) + Cedente748(t) + "10";
  return campo + CalcularModulo11(campo, 9);
}

void TfvlBanco748::FormatarBoleto(const TfvlTitulo& t, QString& AAgenciaCodigoCedente,
                                  QString& ANossoNumero, QString& ACarteira,
                                  QString& AEspecieDocumento, QString& AUsoBanco) {
  const TfvlContaBancaria& c = Conta(t);
  AAgenciaCodigoCedente = Agencia(t) + "." + c.PostoAgencia + "." + Ced(t, 5);
  // Number "24200123" is shown as "24/200123-" and the digit.
  ANossoNumero = ZerosEsquerda(t.NossoNumero.left(2), 2) + "/" +
                 ZerosEsquerda(t.NossoNumero.mid(2, 6), 6) + "-" + CalcularDigitoNossoNumero(t);
  ACarteira = Carteira(t, 3);
  AEspecieDocumento = kDM;
  if (Preenchido(c.UsoBanco)) AUsoBanco = ZerosEsquerda(c.UsoBanco, 7);
}

QString TfvlBanco756::CalcularDigitoNossoNumero(const TfvlTitulo& t) {
  // Issuer 9 plus its own digit fill the 10 client positions of the calculation.
  return CalcularDigitoSicoob(
      Agencia(t), Ced(t, 9) + ZerosEsquerda(t.Cedente.DigitoCodigoCedente, 1), Nosso(t, 7));
}

QString TfvlBanco756::GetCampoLivreCodigoBarra(const TfvlTitulo& t) {
  // Widths 1 + 4 + 2 + 6 + 1 + 7 + 1 + 3 make 25. The wallet goes in twice, with one position and
  // with two.
  return Carteira(t, 1) + Agencia(t) + Carteira(t, 2) + CedenteSicoob(t) +
         ZerosEsquerda(t.Cedente.DigitoCodigoCedente, 1) + Nosso(t, 7) +
         ZerosEsquerda(CalcularDigitoNossoNumero(t), 1) + ZerosDireita(t.Parcela, 3);
}

void TfvlBanco756::FormatarBoleto(const TfvlTitulo& t, QString& AAgenciaCodigoCedente,
                                  QString& ANossoNumero, QString& ACarteira,
                                  QString& AEspecieDocumento, QString& AUsoBanco) {
  const TfvlContaBancaria& c = Conta(t);
  AAgenciaCodigoCedente = Agencia(t) + "/" + CedenteSicoob(t) + t.Cedente.DigitoCodigoCedente;
  ANossoNumero = Nosso(t, 7);
  // The digit is shown only when the account asks for it; the free field contains it in either
  // case.
  if (c.ImprimirDigitoBoleto == 1) ANossoNumero += "-" + CalcularDigitoNossoNumero(t);
  ACarteira = Carteira(t, 1);
  AEspecieDocumento = kDM;
  AUsoBanco = Trim(c.UsoBanco);
}
