#pragma once

// The CNAB 400 return of every bank: its header and detail loop, with the amounts that stand
// at the same positions for all of them.

#include "bankslip/LinhasRetorno.h"
#include "rtl/StringList.h"

#include <QString>

class TfvlCobranca;
class TfvlTitulo;

namespace bankslip::cnab {

class LinhaRetorno;

// Reads the bank's own fields of a detail into `t`.
using LeitorDetalhe400 = void (*)(const LinhaRetorno& linha, TfvlTitulo& t);

// The bank's own header checks already done: the bank code, the trailer (a whole record), the
// file's date and number (`posicaoNumero`, 5 digits), then every line between header and
// trailer: a detail ("1") is checked for length and sequence and read, with the beneficiary of
// the header and the line's common fields (`ler` reads the bank's own); a record of another
// type (a digit) is checked for its sequence and passed over; blank lines are passed over;
// anything else is refused.
void LerRetorno400(TfvlCobranca& ACobranca, const LinhasRetorno& Retorno, const QString& codigo,
                   const QString& nome, int posicaoNumero, LeitorDetalhe400 ler);

// The costs, rebates, interest and credits at their common positions.
inline constexpr int kPosicaoNomeSacado400 = 325;  // the payer's name, 30 characters
void LerValores400(const LinhaRetorno& linha, TfvlTitulo& t);

}  // namespace bankslip::cnab
