#pragma once

// Width helpers of the bank rules; every piece goes through AjustarTexto.

#include "bankslip/AjustarTexto.h"
#include "bankslip/fvlCobranca.h"
#include "rtl/Format.h"

namespace bankslip::regras {

// n zero-filled: right-aligned, zeros on the left, its last n characters when longer.
inline QString Z(const QString& v, int n) {
  return AjustarTexto(v, n, false, QLatin1Char('0'));
}
// n blank-filled.
inline QString B(const QString& v, int n) {
  return AjustarTexto(v, n, false, QLatin1Char(' '));
}
// n left-aligned, zeros or blanks on the right.
inline QString LZ(const QString& v, int n) {
  return AjustarTexto(v, n, true, QLatin1Char('0'));
}
inline QString LB(const QString& v, int n) {
  return AjustarTexto(v, n, true, QLatin1Char(' '));
}

inline const TfvlContaBancaria& Conta(const TfvlTitulo& t) {
  return *t.Cedente.ContaBancaria;
}
inline QString Agencia(const TfvlTitulo& t, int n = 4) {
  return Z(Conta(t).CodigoAgencia, n);
}
inline QString NumeroConta(const TfvlTitulo& t, int n) {
  return Z(Conta(t).NumeroConta, n);
}
inline QString Nosso(const TfvlTitulo& t, int n) {
  return Z(t.NossoNumero, n);
}
inline QString Carteira(const TfvlTitulo& t, int n) {
  return Z(t.Carteira, n);
}
inline QString Ced(const TfvlTitulo& t, int n) {
  return Z(t.Cedente.CodigoCedente, n);
}

// Bradesco-style "Ced 7+": zero-filled to seven when shorter, whole otherwise.
inline QString Ced7Mais(const TfvlTitulo& t) {
  const QString& ced = t.Cedente.CodigoCedente;
  return ced.size() < 7 ? Z(ced, 7) : ced;
}

// "Not blank": not empty after trimming.
inline bool Preenchido(const QString& v) {
  return !Trim(v).isEmpty();
}

}  // namespace bankslip::regras
