#pragma once

// Width helpers of the bank rules; every piece goes through AjustarTexto.

#include "bankslip/AjustarTexto.h"
#include "bankslip/fvlCobranca.h"
#include "cnab/Registro.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"

namespace bankslip::regras {

// "DM", duplicata mercantil: the kind of document most banks' slips show.
inline constexpr QLatin1StringView kDM{"DM"};

// Fitted to n, as AjustarTexto fits: right-aligned with zeros or blanks on the left (its last n
// characters when longer), or left-aligned with them on the right (its first n).
inline QString ZerosEsquerda(const QString& v, int n) {
  return AjustarTexto(v, n, false, QLatin1Char('0'));
}
inline QString BrancosEsquerda(const QString& v, int n) {
  return AjustarTexto(v, n, false, QLatin1Char(' '));
}
inline QString ZerosDireita(const QString& v, int n) {
  return AjustarTexto(v, n, true, QLatin1Char('0'));
}
inline QString BrancosDireita(const QString& v, int n) {
  return AjustarTexto(v, n, true, QLatin1Char(' '));
}

inline const TfvlContaBancaria& Conta(const TfvlTitulo& t) {
  return *t.Cedente.ContaBancaria;
}
inline QString Agencia(const TfvlTitulo& t, int n = 4) {
  return ZerosEsquerda(Conta(t).CodigoAgencia, n);
}
inline QString NumeroConta(const TfvlTitulo& t, int n) {
  return ZerosEsquerda(Conta(t).NumeroConta, n);
}
inline QString Nosso(const TfvlTitulo& t, int n) {
  return ZerosEsquerda(t.NossoNumero, n);
}
// The same, for a bank whose remittance registers the number: one longer (its zeros on the left
// aside) is refused with the remittance's own message, as its last digits would be another
// title's number on the slip.
inline QString NossoRegistrado(const TfvlTitulo& t, int n) {
  const QStringView v = QStringView(t.NossoNumero).trimmed();
  qsizetype zeros = 0;
  while (zeros < v.size() && v[zeros] == QLatin1Char('0'))
    ++zeros;
  if (v.size() - zeros > n) throw Exception(cnab::NaoCabe("nosso número", t.NossoNumero, n));
  return ZerosEsquerda(t.NossoNumero, n);
}
inline QString Carteira(const TfvlTitulo& t, int n) {
  return ZerosEsquerda(t.Carteira, n);
}
inline QString Ced(const TfvlTitulo& t, int n) {
  return ZerosEsquerda(t.Cedente.CodigoCedente, n);
}

// Bradesco-style "Ced 7+": zero-filled to seven when shorter, whole otherwise.
inline QString Ced7Mais(const TfvlTitulo& t) {
  const QString& ced = t.Cedente.CodigoCedente;
  return ced.size() < 7 ? ZerosEsquerda(ced, 7) : ced;
}

// "Not blank": not empty after trimming.
inline bool Preenchido(const QString& v) {
  return !Trim(v).isEmpty();
}

}  // namespace bankslip::regras
