// Banks whose nosso-número digit is a modulo 11 of the nosso número (001, 004, 033, 347, 409,
// 422, 479, 745) and HSBC (399), registered or not.

#include "bancos/NV_BANCOS.h"
#include "bancos/Regras.h"

using namespace bankslip::regras;

namespace {

// Bank 001: a seven-character convênio takes the 17-digit nosso número.
int Largura001(const TfvlTitulo& t) {
  // The test wants exactly seven characters as stored, leading zeros and blanks included. The
  // digit, the free field and the slip take their width or layout from here, so the three stay in
  // step.
  return t.Cedente.CodigoConvenio.size() == 7 ? 17 : 11;
}

// Bank 033: a nosso número longer than seven characters takes the 12-digit form.
int Largura033(const TfvlTitulo& t) {
  // The stored length decides, not the value: "00001234" has eight characters and takes the
  // 12-digit form although its number would fit in seven.
  return t.NossoNumero.size() > 7 ? 12 : 7;
}

// A modulo 10 digit over 13 + 4 + 7 = 24 characters, the nosso número first. The free field holds
// the same pieces in another order, so changing the order here changes the digit. The slip and the
// bar code both call this and so show the same one.
QString Controle347(const TfvlTitulo& t) {
  return CalcularModulo10(Nosso(t, 13) + Agencia(t) + Ced(t, 7));
}

// A kind without a code gives an empty string, which FormatarBoleto writes over whatever text the
// caller had passed.
QString Especie347(TEspecieDocumento especie) {
  switch (especie) {
    case TEspecieDocumento::edDuplicataMercantil:
    case TEspecieDocumento::edDuplicataMercantialIndicacao:
      return QStringLiteral("01");
    case TEspecieDocumento::edDuplicataServico:
    case TEspecieDocumento::edDuplicataServicoIndicacao:
      return QStringLiteral("08");
    case TEspecieDocumento::edNotaSeguro:
      return QStringLiteral("03");
    case TEspecieDocumento::edRecibo:
      return QStringLiteral("05");
    default:
      return {};
  }
}

bool Correspondente637(const TfvlTitulo& t) {
  return Conta(t).BancoCorrespondente == QLatin1String("637");
}

// Bank 399 registered: the seven account characters of the free field.
QString ContaCampoLivre399(const TfvlTitulo& t) {
  // Each branch is built to fill seven characters: 5 + 2 without correspondent 637, 6 + 1 with it
  // and a one-character digit. The last branch adds the digit as stored, so it reaches seven with
  // a two-character digit.
  const TfvlContaBancaria& c = Conta(t);
  if (!Correspondente637(t)) return NumeroConta(t, 5) + ZerosEsquerda(c.DigitoConta, 2);
  if (c.DigitoConta.size() == 1) return NumeroConta(t, 6) + c.DigitoConta;
  return NumeroConta(t, 5) + c.DigitoConta;
}

// Splits account and digit as the free field does when the digit has one character or there is no
// correspondent 637: account "12345" with digit "6" shows as "12345-06", or as "012345-6" under
// 637.
QString ContaExibicao399(const TfvlTitulo& t) {
  const TfvlContaBancaria& c = Conta(t);
  if (Correspondente637(t) && c.DigitoConta.size() == 1)
    return NumeroConta(t, 6) + "-" + c.DigitoConta;
  return NumeroConta(t, 5) + "-" + ZerosEsquerda(c.DigitoConta, 2);
}

// Works on the ten characters that the registered free field and slip also take, with 7 as second
// argument where the unregistered digit passes 9.
QString Digito399Registrado(const TfvlTitulo& t) {
  return CalcularModulo11(Nosso(t, 10), 7);
}

}  // namespace

QString TfvlBanco001::CalcularDigitoNossoNumero(const TfvlTitulo& t) {
  return CalcularModulo11(Nosso(t, Largura001(t)), 9);
}

QString TfvlBanco001::GetCampoLivreCodigoBarra(const TfvlTitulo& t) {
  // Both layouts fill 25 characters: 6 + 17 + 2 here, 11 + 4 + 8 + 2 below. The 17-digit form
  // leaves out the agency and the cedente code.
  if (Largura001(t) == 17) return "000000" + Nosso(t, 17) + Carteira(t, 2);
  return Nosso(t, 11) + Agencia(t) + Ced(t, 8) + Carteira(t, 2);
}

void TfvlBanco001::FormatarBoleto(const TfvlTitulo& t, QString& AAgenciaCodigoCedente,
                                  QString& ANossoNumero, QString& ACarteira,
                                  QString& AEspecieDocumento, QString& AUsoBanco) {
  const TfvlContaBancaria& c = Conta(t);
  AAgenciaCodigoCedente =
      Agencia(t) + "-" + c.DigitoAgencia + "/" + Ced(t, 8) + "-" + t.Cedente.DigitoCodigoCedente;
  ANossoNumero = Nosso(t, Largura001(t));
  // The digit is printed only when the account asks for it with exactly 1. Neither free field
  // layout of this bank holds it, so the setting changes the slip alone.
  if (c.ImprimirDigitoBoleto == 1) ANossoNumero += "-" + CalcularDigitoNossoNumero(t);
  ACarteira = Carteira(t, 2);
  AEspecieDocumento = kDM;
  AUsoBanco = Trim(c.UsoBanco);
}

QString TfvlBanco004::CalcularDigitoNossoNumero(const TfvlTitulo& t) {
  return CalcularModulo11(Nosso(t, 7), 9);
}

QString TfvlBanco004::GetCampoLivreCodigoBarra(const TfvlTitulo& t) {
  // Adds up to 4 + 7 + 1 + 7 + 1 + 2 + 3 = 25 characters. Fitting the digits to one character
  // keeps the positions after them fixed: an empty account digit becomes "0", and a longer one
  // keeps its last character.
  return Agencia(t) + NumeroConta(t, 7) + ZerosEsquerda(Conta(t).DigitoConta, 1) + Nosso(t, 7) +
         ZerosEsquerda(CalcularDigitoNossoNumero(t), 1) + Carteira(t, 2) + "000";
}

void TfvlBanco004::FormatarBoleto(const TfvlTitulo& t, QString& AAgenciaCodigoCedente,
                                  QString& ANossoNumero, QString& ACarteira,
                                  QString& AEspecieDocumento, QString& AUsoBanco) {
  const TfvlContaBancaria& c = Conta(t);
  AAgenciaCodigoCedente =
      Agencia(t) + "-" + c.DigitoAgencia + "/" + Ced(t, 7) + "-" + t.Cedente.DigitoCodigoCedente;
  ANossoNumero = Nosso(t, 7) + "-" + CalcularDigitoNossoNumero(t);
  ACarteira = Carteira(t, 2);
  AEspecieDocumento = kDM;
  AUsoBanco = Trim(c.UsoBanco);
}

QString TfvlBanco033::CalcularDigitoNossoNumero(const TfvlTitulo& t) {
  return CalcularModulo11(Nosso(t, Largura033(t)), 9);
}

QString TfvlBanco033::GetCampoLivreCodigoBarra(const TfvlTitulo& t) {
  // The number always fills twelve places: "1234567" becomes "000001234567". The check digit is
  // still computed over the seven or twelve characters that Largura033 picks, the same ones the
  // slip shows.
  const QString numero = Largura033(t) == 12 ? Nosso(t, 12) : "00000" + Nosso(t, 7);
  // With a one-character digit this is 1 + 7 + 12 + 1 + 1 + 3 = 25 characters.
  return "9" + Ced(t, 7) + numero + CalcularDigitoNossoNumero(t) + "0" + Carteira(t, 3);
}

void TfvlBanco033::FormatarBoleto(const TfvlTitulo& t, QString& AAgenciaCodigoCedente,
                                  QString& ANossoNumero, QString& ACarteira,
                                  QString& AEspecieDocumento, QString& AUsoBanco) {
  // A cedente code longer than seven characters is shown with nine, so an eight-character one
  // gains a leading zero. The free field keeps the last seven in either case.
  AAgenciaCodigoCedente = Agencia(t) + "/" + Ced(t, t.Cedente.CodigoCedente.size() > 7 ? 9 : 7);
  ANossoNumero = Nosso(t, Largura033(t)) + "-" + CalcularDigitoNossoNumero(t);
  ACarteira = Carteira(t, 3);
  AEspecieDocumento = kDM;
  AUsoBanco = Trim(Conta(t).UsoBanco);
}

QString TfvlBanco347::CalcularDigitoNossoNumero(const TfvlTitulo& t) {
  // Covers the carteira and only the last six characters of the nosso número. The free field and
  // the slip of this bank use Controle347 instead; this digit is reached through the published
  // operation.
  return CalcularModulo11(Carteira(t, 2) + Nosso(t, 6), 9);
}

QString TfvlBanco347::GetCampoLivreCodigoBarra(const TfvlTitulo& t) {
  // Adds up to 4 + 7 + 1 + 13 = 25 characters, given a one-character control digit.
  return Agencia(t) + Ced(t, 7) + Controle347(t) + Nosso(t, 13);
}

void TfvlBanco347::FormatarBoleto(const TfvlTitulo& t, QString& AAgenciaCodigoCedente,
                                  QString& ANossoNumero, QString& ACarteira,
                                  QString& AEspecieDocumento, QString& AUsoBanco) {
  AAgenciaCodigoCedente = Agencia(t) + "." + Ced(t, 7) + "." + Controle347(t);
  ANossoNumero = Nosso(t, 13);
  // Left-aligned and filled with blanks, keeping the first two characters of a longer value,
  // whereas Carteira would fill with zeros and keep the last two.
  ACarteira = BrancosDireita(t.Carteira, 2);
  AEspecieDocumento = Especie347(t.EspecieDocumento);
  AUsoBanco = Trim(Conta(t).UsoBanco);
}

QString TfvlBanco409::CalcularDigitoNossoNumero(const TfvlTitulo& t) {
  return CalcularModulo11(Nosso(t, 10), 9);
}

QString TfvlBanco409::GetCampoLivreCodigoBarra(const TfvlTitulo& t) {
  const QString d1 = CalcularModulo11(Nosso(t, 10), 9);
  // The second digit depends on the first: it covers a leading "1", the ten characters and d1, so
  // d1 has to be computed before it.
  const QString d2 = CalcularModulo11("1" + Nosso(t, 10) + d1, 9);
  // Adds up to 2 + 6 + 4 + 1 + 10 + 1 + 1 = 25 characters. The due date is part of the key: 5
  // March 2024 gives "240305", so a changed due date needs a new free field.
  return "04" + FormatDateTime(QStringLiteral("yymmdd"), t.DataVencimento) + Agencia(t) +
         ZerosEsquerda(Conta(t).DigitoAgencia, 1) + Nosso(t, 10) + d1 + d2;
}

void TfvlBanco409::FormatarBoleto(const TfvlTitulo& t, QString& AAgenciaCodigoCedente,
                                  QString& ANossoNumero, QString& ACarteira,
                                  QString& AEspecieDocumento, QString& AUsoBanco) {
  const TfvlContaBancaria& c = Conta(t);
  const QString digito = CalcularDigitoNossoNumero(t);
  // The slip fills a short agency with blanks where the free field uses zeros: "12" is shown as "
  // 12" and coded as "0012".
  AAgenciaCodigoCedente = BrancosEsquerda(c.CodigoAgencia, 4) + "-" +
                          ZerosEsquerda(c.DigitoAgencia, 1) + "/" + Ced(t, 6) + "-" +
                          ZerosEsquerda(t.Cedente.DigitoCodigoCedente, 1);
  // Repeats the two digits of the free field. The "1" printed before the slash is the one that
  // enters the second digit's sum, so the two must change together.
  ANossoNumero =
      "1/" + Nosso(t, 10) + digito + "/" + CalcularModulo11("1" + Nosso(t, 10) + digito, 9);
  ACarteira = BrancosDireita(t.Carteira, 3);
  AEspecieDocumento = kDM;
  AUsoBanco = Trim(c.UsoBanco);
}

QString TfvlBanco422::CalcularDigitoNossoNumero(const TfvlTitulo& t) {
  // Uses CalcularModulo11B, not the CalcularModulo11 of the neighbouring banks; the two are
  // separate functions and should not be swapped.
  return CalcularModulo11B(Nosso(t, 8), 9);
}

QString TfvlBanco422::GetCampoLivreCodigoBarra(const TfvlTitulo& t) {
  // Adds up to 1 + 5 + 8 + 1 + 8 + 1 + 1 = 25 characters. The agency takes five places here and on
  // the slip, not the default four.
  return "7" + Agencia(t, 5) + NumeroConta(t, 8) + ZerosEsquerda(t.Cedente.DigitoCodigoCedente, 1) +
         Nosso(t, 8) + ZerosEsquerda(CalcularDigitoNossoNumero(t), 1) + "2";
}

void TfvlBanco422::FormatarBoleto(const TfvlTitulo& t, QString& AAgenciaCodigoCedente,
                                  QString& ANossoNumero, QString& ACarteira,
                                  QString& AEspecieDocumento, QString& AUsoBanco) {
  AAgenciaCodigoCedente =
      Agencia(t, 5) + "/" + Ced(t, 8) + "-" + ZerosEsquerda(t.Cedente.DigitoCodigoCedente, 1);
  ANossoNumero = Nosso(t, 8) + "-" + CalcularDigitoNossoNumero(t);
  ACarteira = Carteira(t, 2);
  AEspecieDocumento = kDM;
  AUsoBanco = Trim(Conta(t).UsoBanco);
}

QString TfvlBanco479::CalcularDigitoNossoNumero(const TfvlTitulo& t) {
  // Covers the last eight characters only, while the free field and the slip give the number
  // fourteen places; the six before them do not affect the digit.
  return CalcularModulo11(Nosso(t, 8), 9);
}

QString TfvlBanco479::GetCampoLivreCodigoBarra(const TfvlTitulo& t) {
  // With a one-character digit this is 9 + 14 + 1 + 1 = 25 characters.
  return Ced(t, 9) + Nosso(t, 14) + CalcularDigitoNossoNumero(t) + "8";
}

void TfvlBanco479::FormatarBoleto(const TfvlTitulo& t, QString& AAgenciaCodigoCedente,
                                  QString& ANossoNumero, QString& ACarteira,
                                  QString& AEspecieDocumento, QString& AUsoBanco) {
  const TfvlContaBancaria& c = Conta(t);
  // Agency and cedente code are shown as stored, neither filled nor cut.
  AAgenciaCodigoCedente = c.CodigoAgencia + "/" + t.Cedente.CodigoCedente;
  ANossoNumero = BrancosEsquerda(t.NossoNumero, 14) + "-" + CalcularDigitoNossoNumero(t);
  ACarteira = BrancosDireita(t.Carteira, 3);
  AEspecieDocumento = kDM;
  AUsoBanco = Trim(c.UsoBanco);
}

QString TfvlBanco745::CalcularDigitoNossoNumero(const TfvlTitulo& t) {
  return CalcularModulo11Base9(Nosso(t, 11));
}

QString TfvlBanco745::GetCampoLivreCodigoBarra(const TfvlTitulo& t) {
  // Adds up to 1 + 3 + 9 + 11 + 1 = 25 characters, given a one-character digit. The cedente is
  // identified by the convênio, as on the slip, not by the cedente code.
  return "3" + Carteira(t, 3) + ZerosEsquerda(t.Cedente.CodigoConvenio, 9) + Nosso(t, 11) +
         CalcularModulo11Base9(Nosso(t, 11));
}

void TfvlBanco745::FormatarBoleto(const TfvlTitulo& t, QString& AAgenciaCodigoCedente,
                                  QString& ANossoNumero, QString& /*ACarteira*/,
                                  QString& AEspecieDocumento, QString& AUsoBanco) {
  AAgenciaCodigoCedente = Agencia(t) + "/" + ZerosEsquerda(t.Cedente.CodigoConvenio, 9);
  ANossoNumero = Nosso(t, 10) + "-" + CalcularDigitoNossoNumero(t);
  // Other kinds of document match neither test and keep the text the caller passed in. The
  // carteira is likewise left untouched by this bank.
  if (t.EspecieDocumento == TEspecieDocumento::edDuplicataMercantil)
    AEspecieDocumento = kDM;
  else if (t.EspecieDocumento == TEspecieDocumento::edDuplicataMercantialIndicacao)
    AEspecieDocumento = QStringLiteral("DMI");
  AUsoBanco = Trim(Conta(t).UsoBanco);
}

QString TfvlBanco399::CalcularDigitoNossoNumero(const TfvlTitulo& t) {
  if (t.CobrancaRegistrada != 0) return Digito399Registrado(t);
  // The unregistered digit is taken over the nosso número as stored, without fitting it to a
  // width.
  return CalcularModulo11(t.NossoNumero, 9);
}

QString TfvlBanco399::GetCampoLivreCodigoBarra(const TfvlTitulo& t) {
  // Registered titles use 10 + 1 + 4 + 7 + 3 = 25 characters, unregistered ones 7 + 13 + 4 + 1 =
  // 25.
  if (t.CobrancaRegistrada != 0)
    return Nosso(t, 10) + Digito399Registrado(t) + Agencia(t) + ContaCampoLivre399(t) + "001";
  const QString& nosso = t.NossoNumero;
  // The last three characters of the number are dropped before filling: "1234567890" becomes
  // "1234567" and then "0000001234567". With three characters or fewer nothing is left, and the
  // field is thirteen zeros.
  return Ced(t, 7) + ZerosEsquerda(nosso.left(nosso.size() > 3 ? nosso.size() - 3 : 0), 13) +
         ZerosEsquerda(t.DataJuliana, 4) + "2";
}

void TfvlBanco399::FormatarBoleto(const TfvlTitulo& t, QString& AAgenciaCodigoCedente,
                                  QString& ANossoNumero, QString& /*ACarteira*/,
                                  QString& AEspecieDocumento, QString& AUsoBanco) {
  // Cleared before the return below, so the kind comes back empty for every title. Unless
  // CobrancaRegistrada is exactly 1, the other texts keep what the caller passed.
  AEspecieDocumento.clear();
  if (t.CobrancaRegistrada != 1) return;
  AAgenciaCodigoCedente = Agencia(t) + "/" + ContaExibicao399(t);
  ANossoNumero = Nosso(t, 10) + "-" + CalcularDigitoNossoNumero(t);
  AUsoBanco = Trim(Conta(t).UsoBanco);
}

int bankslip::DataJuliano(TDateTime DT) {
  // Day 366 of 2024 gives 366 * 10 + 4 = 3664, and 5 January 2023 gives 53. The result is a plain
  // number, so any filling to four digits is left to the caller.
  return DayOfTheYear(DT) * 10 + YearOf(DT) % 10;
}
