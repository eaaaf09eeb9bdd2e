#pragma once

// The CNAB 400 remittance of every bank: its frame around the bank's own header and detail
// records.

#include <QString>

class TfvlCobranca;
class TfvlTitulo;

namespace bankslip {
class SaidaRemessa;
}

namespace bankslip::cnab {

class Registro;

// Each writes its record's fields into `r`.
using Cabecalho400 = void (*)(Registro& r, const TfvlCobranca& c, const TfvlTitulo& primeiro);
using Detalhe400 = void (*)(Registro& r, const TfvlTitulo& t, int indice);

// Header of the first title, a detail per title (every one of bank `codigo`), the trailer.
bool GerarRemessa400(TfvlCobranca& ACobranca, SaidaRemessa& Remessa, const QString& codigo,
                     const QString& nome, Cabecalho400 cabecalho, Detalhe400 detalhe);

}  // namespace bankslip::cnab
