// BANESTES (021): two-digit nosso-número digit; the free field is the ASBACE key.

#include "bancos/NV_BANCOS.h"
#include "bancos/Regras.h"

using namespace bankslip::regras;

namespace {

int CalcularModulo10Asbace(const QString& AValor) {
  int soma = 0;
  int peso = 2;
  for (qsizetype i = AValor.size() - 1; i >= 0; --i) {
    int produto = bankslip::DigitValue(AValor[i]) * peso;
    if (produto > 9) produto -= 9;
    soma += produto;
    peso = peso == 2 ? 1 : 2;
  }
  const int r = soma % 10;
  return r == 0 ? 0 : 10 - r;
}

// A remainder of 1 raises the first digit and tries again; raising it moves the weighted sum
// by 2, so the second try never meets 1 again.
int CalcularModulo11Asbace(const QString& AValor, int& ADigito1) {
  int r = CalcularModulo11(AValor + QString::number(ADigito1), 7, true).toInt();
  while (r == 1) {
    ADigito1 = ADigito1 + 1 > 9 ? 0 : ADigito1 + 1;
    r = CalcularModulo11(AValor + QString::number(ADigito1), 7, true).toInt();
  }
  return r == 0 ? 0 : 11 - r;
}

}  // namespace

// The two check digits of a 23-character ASBACE key.
QString CalcularDuploDigitoAsbace(const QString& AChave) {
  int d1 = CalcularModulo10Asbace(AChave);
  const int d2 = CalcularModulo11Asbace(AChave, d1);
  return QString::number(d1) + QString::number(d2);
}

QString TfvlBanco021::CalcularDigitoNossoNumero(const TfvlTitulo& t) {
  const QString n = Nosso(t, 8);
  const QString d1 = CalcularModulo11(n, 9);
  return d1 + CalcularModulo11(n + d1, 10);
}

QString TfvlBanco021::GetCampoLivreCodigoBarra(const TfvlTitulo& t) {
  const TfvlContaBancaria& c = Conta(t);
  const QString chave =
      Nosso(t, 8) + ZerosEsquerda((c.NumeroConta + c.DigitoConta).left(11), 11) + "4021";
  return chave + CalcularDuploDigitoAsbace(chave);
}

void TfvlBanco021::FormatarBoleto(const TfvlTitulo& t, QString& AAgenciaCodigoCedente,
                                  QString& ANossoNumero, QString& ACarteira,
                                  QString& AEspecieDocumento, QString& AUsoBanco) {
  AAgenciaCodigoCedente = Agencia(t) + "/" + Ced(t, 11) + "-" + t.Cedente.DigitoCodigoCedente;
  ANossoNumero = Nosso(t, 8) + "-" + CalcularDigitoNossoNumero(t);
  ACarteira = Carteira(t, 2);
  AEspecieDocumento = kDM;
  AUsoBanco = Trim(Conta(t).UsoBanco);
}
