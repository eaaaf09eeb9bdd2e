// Banks whose nosso-número digit is a modulo 10: the agency-carteira family (707, 224, 246,
// 212, 643, 604), 341, 653, 275, 356 and 453.

#include "bancos/NV_BANCOS.h"
#include "bancos/Regras.h"

using namespace bankslip::regras;

namespace {

// Agency 4, carteira 3, nosso número 10: digit and free field of the agency-carteira family.
QString DigitoAgenciaCarteira(const TfvlTitulo& t) {
  // Uses the default agency width. Slip texts that show a wider agency or an agency digit do not
  // change this input.
  return CalcularModulo10(Agencia(t) + Carteira(t, 3) + Nosso(t, 10));
}

// Agency 4, wallet 3, agreement 7, number 10 and digit 1 make 25. The agreement code is in the
// field but not under the nosso-número digit, so changing it leaves the printed digit as it is.
QString CampoLivreAgenciaCarteira(const TfvlTitulo& t) {
  return Agencia(t) + Carteira(t, 3) + ZerosEsquerda(t.Cedente.CodigoConvenio, 7) + Nosso(t, 10) +
         DigitoAgenciaCarteira(t);
}

// Nosso número 15, agency 4, account 7 (275 and 356).
QString DigitoBancoReal(const TfvlTitulo& t) {
  // Runs over 26 characters with the number first. Bank 356 repeats the calculation with shorter
  // numbers elsewhere, so those places do not follow a change made here.
  return CalcularModulo10(Nosso(t, 15) + Agencia(t) + NumeroConta(t, 7));
}

// Shared by the digit, the free field and the slip of bank 341, which keeps the three in
// agreement.
QString Digito341(const TfvlTitulo& t) {
  return CalcularModulo10(Agencia(t) + NumeroConta(t, 5) + Carteira(t, 3) + NossoRegistrado(t, 8));
}

QString Digito453(const TfvlTitulo& t) {
  const TfvlContaBancaria& c = Conta(t);
  // The 3197-weighted call is used for a value from which the digit is formed. Contract type,
  // number and digit take part beside agency and nosso número, so the contract data must be filled
  // in before a slip is issued.
  const int s = CalcularModulo10Peso3197(Agencia(t) + ZerosEsquerda(c.TipoContrato, 2) +
                                         ZerosEsquerda(c.NumeroContrato, 7) +
                                         ZerosEsquerda(c.DigitoContrato, 1) + Nosso(t, 7))
                    .toInt();
  // 10 minus the value, with 0 kept as 0 because 10 would need two characters: 3 gives "7".
  return QString::number(s == 0 ? 0 : 10 - s);
}

}  // namespace

// Defines only the two calculations. FormatarBoleto is written per bank below, since the family
// agrees on the numbers but not on the printed texts.
#define NV_FAMILIA_AGENCIA_CARTEIRA(codigo)                                         \
  QString TfvlBanco##codigo::CalcularDigitoNossoNumero(const TfvlTitulo& ATitulo) { \
    return DigitoAgenciaCarteira(ATitulo);                                          \
  }                                                                                 \
  QString TfvlBanco##codigo::GetCampoLivreCodigoBarra(const TfvlTitulo& ATitulo) {  \
    return CampoLivreAgenciaCarteira(ATitulo);                                      \
  }
// A bank added here takes on both rules, so it fits only if its free field has exactly the family
// layout.
NV_FAMILIA_AGENCIA_CARTEIRA(707)
NV_FAMILIA_AGENCIA_CARTEIRA(224)
NV_FAMILIA_AGENCIA_CARTEIRA(246)
NV_FAMILIA_AGENCIA_CARTEIRA(212)
NV_FAMILIA_AGENCIA_CARTEIRA(643)
NV_FAMILIA_AGENCIA_CARTEIRA(604)

void TfvlBanco707::FormatarBoleto(const TfvlTitulo& t, QString& AAgenciaCodigoCedente,
                                  QString& ANossoNumero, QString& ACarteira,
                                  QString& AEspecieDocumento, QString& AUsoBanco) {
  const TfvlContaBancaria& c = Conta(t);
  AAgenciaCodigoCedente =
      Agencia(t) + "-" + c.DigitoAgencia + "/" + Ced(t, 7) + "-" + t.Cedente.DigitoCodigoCedente;
  // The agency digit is printed in front of the wallet but is not part of the check digit's input.
  ANossoNumero = Agencia(t) + c.DigitoAgencia + "/" + Carteira(t, 3) + "/" + Nosso(t, 10) + "-" +
                 DigitoAgenciaCarteira(t);
  ACarteira = Carteira(t, 3);
  AEspecieDocumento = kDM;
  // Copied as stored; banks 246, 212 and 604 trim it.
  AUsoBanco = c.UsoBanco;
}

void TfvlBanco224::FormatarBoleto(const TfvlTitulo& t, QString& AAgenciaCodigoCedente,
                                  QString& ANossoNumero, QString& ACarteira,
                                  QString& AEspecieDocumento, QString& AUsoBanco) {
  // Issuer code and its digit are joined without a hyphen, unlike bank 707.
  AAgenciaCodigoCedente = Agencia(t) + "/" + Ced(t, 9) + t.Cedente.DigitoCodigoCedente;
  // Here the agency appears without its digit.
  ANossoNumero =
      Agencia(t) + "/" + Carteira(t, 3) + "/" + Nosso(t, 10) + "-" + DigitoAgenciaCarteira(t);
  ACarteira = Carteira(t, 3);
  AEspecieDocumento = kDM;
  AUsoBanco = Conta(t).UsoBanco;
}

namespace {

// 246 and 212 show the same texts.
void FormatarAbcOriginal(const TfvlTitulo& t, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                         QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) {
  const TfvlContaBancaria& c = Conta(t);
  // Five agency positions are asked for in this text only; the number line below and the check
  // digit use the default width.
  AAgenciaCodigoCedente = Agencia(t, 5) + "/" + Ced(t, 8) + t.Cedente.DigitoCodigoCedente;
  // Padding to one position makes an empty agency digit show as 0 instead of vanishing.
  ANossoNumero = Agencia(t) + ZerosEsquerda(c.DigitoAgencia, 1) + "/" + Carteira(t, 3) + "/" +
                 Nosso(t, 10) + "-" + DigitoAgenciaCarteira(t);
  ACarteira = Carteira(t, 3);
  AEspecieDocumento = kDM;
  AUsoBanco = Trim(c.UsoBanco);
}

}  // namespace

void TfvlBanco246::FormatarBoleto(const TfvlTitulo& t, QString& AAgenciaCodigoCedente,
                                  QString& ANossoNumero, QString& ACarteira,
                                  QString& AEspecieDocumento, QString& AUsoBanco) {
  // Argument order matters: all five outputs are QString references, so a swap would compile and
  // put texts in the wrong boxes.
  FormatarAbcOriginal(t, AAgenciaCodigoCedente, ANossoNumero, ACarteira, AEspecieDocumento,
                      AUsoBanco);
}

void TfvlBanco212::FormatarBoleto(const TfvlTitulo& t, QString& AAgenciaCodigoCedente,
                                  QString& ANossoNumero, QString& ACarteira,
                                  QString& AEspecieDocumento, QString& AUsoBanco) {
  // A change in the shared helper alters both banks' slips; a text meant for 212 alone belongs
  // here.
  FormatarAbcOriginal(t, AAgenciaCodigoCedente, ANossoNumero, ACarteira, AEspecieDocumento,
                      AUsoBanco);
}

void TfvlBanco643::FormatarBoleto(const TfvlTitulo& t, QString& AAgenciaCodigoCedente,
                                  QString& ANossoNumero, QString& ACarteira,
                                  QString& AEspecieDocumento, QString& AUsoBanco) {
  AAgenciaCodigoCedente = Agencia(t) + "/" + Ced(t, 7);
  // The digit follows the number directly, so the last of the 11 characters after the second slash
  // is the check digit.
  ANossoNumero = Agencia(t) + "/" + Carteira(t, 3) + "/" + Nosso(t, 10) + DigitoAgenciaCarteira(t);
  ACarteira = Carteira(t, 3);
  AEspecieDocumento = kDM;
  AUsoBanco = Conta(t).UsoBanco;
}

void TfvlBanco604::FormatarBoleto(const TfvlTitulo& t, QString& AAgenciaCodigoCedente,
                                  QString& ANossoNumero, QString& ACarteira,
                                  QString& AEspecieDocumento, QString& AUsoBanco) {
  const TfvlContaBancaria& c = Conta(t);
  // Both digits are padded to one position, and the issuer code is joined to its digit without a
  // separator.
  AAgenciaCodigoCedente = Agencia(t) + ZerosEsquerda(c.DigitoAgencia, 1) + "/" + Ced(t, 8) +
                          ZerosEsquerda(t.Cedente.DigitoCodigoCedente, 1);
  ANossoNumero = Agencia(t) + ZerosEsquerda(c.DigitoAgencia, 1) + "/" + Carteira(t, 3) + "/" +
                 Nosso(t, 10) + "-" + DigitoAgenciaCarteira(t);
  ACarteira = Carteira(t, 3);
  AEspecieDocumento = kDM;
  AUsoBanco = Trim(c.UsoBanco);
}

QString TfvlBanco341::CalcularDigitoNossoNumero(const TfvlTitulo& ATitulo) {
  // Digit341 is a free function so that the free field and the slip use the same rule.
  return Digito341(ATitulo);
}

QString TfvlBanco341::GetCampoLivreCodigoBarra(const TfvlTitulo& t) {
  // Kept in a variable because it is needed twice, in the field itself and as input of the second
  // check digit.
  const QString agenciaConta = Agencia(t) + NumeroConta(t, 5);
  // Wallet 3, number 8, its digit 1, agency and account 9, their digit 1 and three zeros make 25.
  // The first digit also covers agency and account; the second covers only those two.
  return Carteira(t, 3) + NossoRegistrado(t, 8) + Digito341(t) + agenciaConta +
         CalcularModulo10(agenciaConta) + "000";
}

void TfvlBanco341::FormatarBoleto(const TfvlTitulo& t, QString& AAgenciaCodigoCedente,
                                  QString& ANossoNumero, QString& ACarteira,
                                  QString& AEspecieDocumento, QString& AUsoBanco) {
  AAgenciaCodigoCedente = Agencia(t) + "/" + Ced(t, 5) + "-" + t.Cedente.DigitoCodigoCedente;
  // Wallet, number and digit appear in the same order as at the start of the free field, so slip
  // and barcode can be compared by eye.
  ANossoNumero = Carteira(t, 3) + "/" + NossoRegistrado(t, 8) + "-" + Digito341(t);
  ACarteira = Carteira(t, 3);
  AEspecieDocumento = kDM;
  AUsoBanco = Trim(Conta(t).UsoBanco);
}

QString TfvlBanco653::CalcularDigitoNossoNumero(const TfvlTitulo& t) {
  // Only the 8 positions of the number count; agency, account and wallet do not affect this digit,
  // unlike bank 341.
  return CalcularModulo10(NossoRegistrado(t, 8));
}

QString TfvlBanco653::GetCampoLivreCodigoBarra(const TfvlTitulo& t) {
  // Fixed 30000, number 8, company code 8 and four zeros make 25. Neither the check digit nor the
  // agency is in the field.
  return "30000" + NossoRegistrado(t, 8) + ZerosEsquerda(t.Cedente.CodigoEmpresaBanco, 8) + "0000";
}

void TfvlBanco653::FormatarBoleto(const TfvlTitulo& t, QString& AAgenciaCodigoCedente,
                                  QString& ANossoNumero, QString& ACarteira,
                                  QString& AEspecieDocumento, QString& AUsoBanco) {
  AAgenciaCodigoCedente = Agencia(t) + "/" + Ced(t, 9) + "-" + t.Cedente.DigitoCodigoCedente;
  // Shown without its digit, which is available only through CalcularDigitoNossoNumero.
  ANossoNumero = NossoRegistrado(t, 8);
  ACarteira = Carteira(t, 3);
  AEspecieDocumento = kDM;
  AUsoBanco = Trim(Conta(t).UsoBanco);
}

QString TfvlBanco275::CalcularDigitoNossoNumero(const TfvlTitulo& ATitulo) {
  return DigitoBancoReal(ATitulo);
}

QString TfvlBanco275::GetCampoLivreCodigoBarra(const TfvlTitulo& t) {
  // Agency 4, account 7, account digit 1 and number 13 make 25. The number has 13 positions here
  // but 15 in the check digit and on the slip, because 15 would not fit.
  return Agencia(t) + NumeroConta(t, 7) + ZerosEsquerda(Conta(t).DigitoConta, 1) + Nosso(t, 13);
}

void TfvlBanco275::FormatarBoleto(const TfvlTitulo& t, QString& AAgenciaCodigoCedente,
                                  QString& ANossoNumero, QString& ACarteira,
                                  QString& AEspecieDocumento, QString& AUsoBanco) {
  const TfvlContaBancaria& c = Conta(t);
  AAgenciaCodigoCedente = Agencia(t) + "/" + NumeroConta(t, 7) + "-" + c.DigitoConta;
  ANossoNumero = Nosso(t, 15) + "-" + DigitoBancoReal(t);
  ACarteira = Carteira(t, 1);
  // Clears whatever the caller passed in; the other banks here put kDM in this place.
  AEspecieDocumento.clear();
  AUsoBanco = Trim(c.UsoBanco);
}

QString TfvlBanco356::CalcularDigitoNossoNumero(const TfvlTitulo& ATitulo) {
  return DigitoBancoReal(ATitulo);
}

QString TfvlBanco356::GetCampoLivreCodigoBarra(const TfvlTitulo& t) {
  // The digit in the middle is computed over the 13-position number that follows it, not taken
  // from DigitoBancoReal, which uses 15. Agency 4, account 7, digit 1 and number 13 make 25.
  return Agencia(t) + NumeroConta(t, 7) +
         CalcularModulo10(Nosso(t, 13) + Agencia(t) + NumeroConta(t, 7)) + Nosso(t, 13);
}

void TfvlBanco356::FormatarBoleto(const TfvlTitulo& t, QString& AAgenciaCodigoCedente,
                                  QString& ANossoNumero, QString& ACarteira,
                                  QString& AEspecieDocumento, QString& AUsoBanco) {
  // The digit after the account is a modulo 10 over number 7, agency and account, so it changes
  // from title to title and is not the account's own digit.
  AAgenciaCodigoCedente = Agencia(t) + "/" + NumeroConta(t, 7) + "-" +
                          CalcularModulo10(Nosso(t, 7) + Agencia(t) + NumeroConta(t, 7));
  // The 7 positions match the input of the digit shown beside the account.
  ANossoNumero = Nosso(t, 7);
  ACarteira = Carteira(t, 2);
  AEspecieDocumento = kDM;
  AUsoBanco = Trim(Conta(t).UsoBanco);
}

QString TfvlBanco453::CalcularDigitoNossoNumero(const TfvlTitulo& ATitulo) {
  return Digito453(ATitulo);
}

QString TfvlBanco453::GetCampoLivreCodigoBarra(const TfvlTitulo& t) {
  const TfvlContaBancaria& c = Conta(t);
  // Widths 1 + 3 + 2 + 7 + 1 + 7 + 1 + 3 make 25. The agency has three positions here, while
  // Digito453 uses the default width for its input.
  return "0" + Agencia(t, 3) + ZerosEsquerda(c.TipoContrato, 2) +
         ZerosEsquerda(c.NumeroContrato, 7) + ZerosEsquerda(c.DigitoContrato, 1) + Nosso(t, 7) +
         ZerosEsquerda(Digito453(t), 1) + "000";
}

void TfvlBanco453::FormatarBoleto(const TfvlTitulo& t, QString& AAgenciaCodigoCedente,
                                  QString& ANossoNumero, QString& ACarteira,
                                  QString& AEspecieDocumento, QString& AUsoBanco) {
  const TfvlContaBancaria& c = Conta(t);
  // Account type and number are joined by a dot, for example "1234 01.0012345-6".
  AAgenciaCodigoCedente = Agencia(t) + " " + ZerosEsquerda(c.TipoConta, 2) + "." +
                          NumeroConta(t, 7) + "-" + c.DigitoConta;
  ANossoNumero = Nosso(t, 7) + "-" + Digito453(t);
  // A fixed text; the wallet of the title is not used for this bank.
  ACarteira = QStringLiteral("CV");
  AEspecieDocumento = kDM;
  // Padded even when empty, so a blank field prints as ten zeros.
  AUsoBanco = ZerosEsquerda(c.UsoBanco, 10);
}
