// Bradesco-style banks (237, 329, 457, 094): modulo 11 with weights 2 to 7, remainder 1 gives
// "P". Bank 237 also issues through the correspondents 320, 422, 229 and 707.

#include "bancos/NV_BANCOS.h"
#include "bancos/Regras.h"

using namespace bankslip::regras;

namespace {

// The modulo 11 call is used for its remainder, and the digit is 11 minus it: remainder 4 gives
// "7". Remainders 0 and 1 need their own cases because 11 and 10 would take two characters.
QString DigitoBradesco(const QString& x) {
  const int r = CalcularModulo11(x, 7, true).toInt();
  if (r == 0) return QStringLiteral("0");
  if (r == 1) return QStringLiteral("P");
  return QString::number(11 - r);
}

// Returns a reference into the account data, so use it within the call and do not store it. An
// empty value means the bank issues the slip itself.
const QString& Correspondente(const TfvlTitulo& t) {
  return Conta(t).BancoCorrespondente;
}

// Read from the clock at every call: a 422 slip changes at the turn of the year.
QString AnoCorrente() {
  // Padding keeps two characters in every year: 2007 gives 7, then "07".
  return ZerosEsquerda(QString::number(YearOf(Now()) % 100), 2);
}

// Correspondent 422: yy, nosso número 8 and its modulo 11B digit (11 characters).
QString Numero422(const TfvlTitulo& t) {
  // These 11 characters take the place of Nosso(t, 11) in both the digit and the free field, so
  // the two must keep using this one helper.
  return AnoCorrente() + Nosso(t, 8) + CalcularModulo11B(Nosso(t, 8), 9);
}

// The plain rule: wallet 2 and nosso número 11 for the digit; agency, wallet, number, account.
QString DigitoNossoBradesco(const TfvlTitulo& t) {
  return DigitoBradesco(Carteira(t, 2) + Nosso(t, 11));
}

// The requested widths add up to the 25 positions of a free field: agency 4, wallet 2, number 11,
// account 7 and a closing zero. The caller chooses number and account, which is where
// correspondents differ.
QString CampoLivreBradesco(const TfvlTitulo& t, const QString& numero, const QString& conta) {
  return Agencia(t) + Carteira(t, 2) + numero + conta + "0";
}

QString AgenciaCedenteBradesco(const TfvlTitulo& t) {
  return Agencia(t) + "-" + Conta(t).DigitoAgencia + "/" + Ced7Mais(t) + "-" +
         t.Cedente.DigitoCodigoCedente;
}

}  // namespace

QString TfvlBanco237::CalcularDigitoNossoNumero(const TfvlTitulo& t) {
  const QString& correspondente = Correspondente(t);
  // The agency of the correspondent takes two positions and the number shrinks to 9, so the modulo
  // still runs over 13 characters, as in the plain rule with 2 and 11.
  if (correspondente == QLatin1String("320"))
    return DigitoBradesco(Carteira(t, 2) + ZerosEsquerda(Conta(t).CodigoAgenciaCorrespondente, 2) +
                          Nosso(t, 9));
  if (correspondente == QLatin1String("422")) return DigitoBradesco(Carteira(t, 2) + Numero422(t));
  return DigitoNossoBradesco(t);
}

QString TfvlBanco237::GetCampoLivreCodigoBarra(const TfvlTitulo& t) {
  const QString& correspondente = Correspondente(t);
  // Only 422 changes the number in the free field; 320 affects the check digit alone.
  const QString numero = correspondente == QLatin1String("422") ? Numero422(t) : Nosso(t, 11);
  const bool contaDoCedente =
      correspondente == QLatin1String("229") || correspondente == QLatin1String("707");
  // For 229 and 707 the issuer code goes into the 7 account positions.
  const QString conta = contaDoCedente ? Ced(t, 7) : NumeroConta(t, 7);
  return CampoLivreBradesco(t, numero, conta);
}

void TfvlBanco237::FormatarBoleto(const TfvlTitulo& t, QString& AAgenciaCodigoCedente,
                                  QString& ANossoNumero, QString& ACarteira,
                                  QString& AEspecieDocumento, QString& AUsoBanco) {
  const TfvlContaBancaria& c = Conta(t);
  const QString& correspondente = Correspondente(t);
  // Computed once for all three layouts below; it already follows the correspondent.
  const QString digito = CalcularDigitoNossoNumero(t);
  AAgenciaCodigoCedente = AgenciaCedenteBradesco(t);
  AEspecieDocumento = kDM;
  // The three-part layout applies only without a correspondent. It splits off the first four
  // characters of the number and shows the wallet with three positions, although the digit is
  // computed with two.
  if (correspondente.isEmpty() && c.NossoNumeroRegraPadrao == 1) {
    ANossoNumero = Carteira(t, 3) + "/" + ZerosEsquerda(t.NossoNumero.left(4), 4) + "/" +
                   Nosso(t, 7) + "-" + digito;
    ACarteira = Carteira(t, 3);
    // When the field is blank AUsoBanco is not assigned, so the caller's text remains. The other
    // two branches always overwrite it.
    if (Preenchido(c.UsoBanco)) AUsoBanco = ZerosEsquerda(c.UsoBanco, 7);
  } else if (correspondente == QLatin1String("422")) {
    ANossoNumero = Carteira(t, 2) + "/" + AnoCorrente() + Nosso(t, 8) +
                   CalcularModulo11B(t.NossoNumero, 9) + "-" + digito;
    ACarteira = Carteira(t, 2);
    AUsoBanco = Trim(c.UsoBanco);
    // The default is tested after trimming, so a field of blanks also becomes CIP130.
    if (AUsoBanco.isEmpty()) AUsoBanco = QStringLiteral("CIP130");
  } else {
    ANossoNumero = Carteira(t, 2) + "/" + Nosso(t, 11) + "-" + digito;
    ACarteira = Carteira(t, 2);
    AUsoBanco = c.UsoBanco;
  }
}

QString TfvlBanco329::CalcularDigitoNossoNumero(const TfvlTitulo& t) {
  return DigitoNossoBradesco(t);
}

QString TfvlBanco329::GetCampoLivreCodigoBarra(const TfvlTitulo& t) {
  // Bank 329 has no correspondents: number 11 and account 7 go in directly.
  return CampoLivreBradesco(t, Nosso(t, 11), NumeroConta(t, 7));
}

void TfvlBanco329::FormatarBoleto(const TfvlTitulo& t, QString& AAgenciaCodigoCedente,
                                  QString& ANossoNumero, QString& ACarteira,
                                  QString& AEspecieDocumento, QString& AUsoBanco) {
  const TfvlContaBancaria& c = Conta(t);
  AAgenciaCodigoCedente = Agencia(t) + "/" + Ced7Mais(t) + "-" + t.Cedente.DigitoCodigoCedente;
  // Cuts before padding, so a longer number keeps its first 11 characters and "123" becomes
  // "00000000123".
  ANossoNumero = ZerosEsquerda(t.NossoNumero.left(11), 11) + "-" + CalcularDigitoNossoNumero(t);
  ACarteira = Carteira(t, 3);
  AEspecieDocumento = kDM;
  // A blank field leaves the caller's AUsoBanco as it was.
  if (Preenchido(c.UsoBanco)) AUsoBanco = ZerosEsquerda(c.UsoBanco, 7);
}

QString TfvlBanco457::CalcularDigitoNossoNumero(const TfvlTitulo& t) {
  return DigitoNossoBradesco(t);
}

QString TfvlBanco457::GetCampoLivreCodigoBarra(const TfvlTitulo& t) {
  return CampoLivreBradesco(t, Nosso(t, 11), NumeroConta(t, 7));
}

void TfvlBanco457::FormatarBoleto(const TfvlTitulo& t, QString& AAgenciaCodigoCedente,
                                  QString& ANossoNumero, QString& ACarteira,
                                  QString& AEspecieDocumento, QString& AUsoBanco) {
  AAgenciaCodigoCedente = AgenciaCedenteBradesco(t);
  // Same text as the default layout of bank 237, with the digit from this class.
  ANossoNumero = Carteira(t, 2) + "/" + Nosso(t, 11) + "-" + CalcularDigitoNossoNumero(t);
  ACarteira = Carteira(t, 2);
  AEspecieDocumento = kDM;
  AUsoBanco = Conta(t).UsoBanco;
}

QString TfvlBanco094::CalcularDigitoNossoNumero(const TfvlTitulo& t) {
  // Differs from the plain rule in the number width, 10 instead of 11, so DigitoNossoBradesco
  // cannot be used here.
  return DigitoBradesco(Carteira(t, 2) + Nosso(t, 10));
}

QString TfvlBanco094::GetCampoLivreCodigoBarra(const TfvlTitulo& t) {
  // This bank has its own order, without agency or account: issuer 12, number 10, wallet 2 and a
  // fixed 3 make 25.
  return Ced(t, 12) + Nosso(t, 10) + Carteira(t, 2) + "3";
}

void TfvlBanco094::FormatarBoleto(const TfvlTitulo& t, QString& AAgenciaCodigoCedente,
                                  QString& ANossoNumero, QString& ACarteira,
                                  QString& AEspecieDocumento, QString& AUsoBanco) {
  const TfvlContaBancaria& c = Conta(t);
  AAgenciaCodigoCedente = AgenciaCedenteBradesco(t);
  // Keeps the first 10 characters, the width used for this bank's digit and free field.
  ANossoNumero = ZerosEsquerda(t.NossoNumero.left(10), 10) + "-" + CalcularDigitoNossoNumero(t);
  ACarteira = Carteira(t, 2);
  AEspecieDocumento = kDM;
  if (Preenchido(c.UsoBanco)) AUsoBanco = ZerosEsquerda(c.UsoBanco, 7);
}
