#pragma once

// Remittance writers and return readers of the banks with a file layout of their own. The
// bank classes call these from their published GerarRemessa and LerRetorno.

#include "bankslip/LinhasRetorno.h"
#include "rtl/StringList.h"

#include <QString>

class TfvlCobranca;
class TfvlTitulo;

namespace bankslip {
class SaidaRemessa;
}

namespace bankslip::cnab {

// CNAB 400 shared by banks 341 and 653: only the bank's code and name differ.
bool GerarRemessaCNAB400(TfvlCobranca& ACobranca, SaidaRemessa& Remessa, const QString& codigo,
                         const QString& nome);
bool LerRetornoCNAB400(TfvlCobranca& ACobranca, const LinhasRetorno& Retorno, const QString& codigo,
                       const QString& nome);

// Bank 104: the remittance by the batch's layout, the return by the first line's length. The
// layouts carry the bank's code ("104"); its name, for the messages, comes from its class.
bool GerarRemessaCaixa(TfvlCobranca& ACobranca, SaidaRemessa& Remessa, const QString& nome);
bool LerRetornoCaixa(TfvlCobranca& ACobranca, const LinhasRetorno& Retorno, const QString& nome);

bool GerarRemessaCNAB240Caixa(TfvlCobranca& ACobranca, SaidaRemessa& Remessa, const QString& nome);
bool LerRetornoCNAB240Caixa(TfvlCobranca& ACobranca, const LinhasRetorno& Retorno,
                            const QString& nome);
bool GerarRemessaCNAB400Caixa(TfvlCobranca& ACobranca, SaidaRemessa& Remessa, const QString& nome);
bool LerRetornoCNAB400Caixa(TfvlCobranca& ACobranca, const LinhasRetorno& Retorno,
                            const QString& nome);

// Bank 104's movement code in CNAB 240; a movement it cannot send raises.
QLatin1StringView MovimentoCaixa(const TfvlTitulo& t);

}  // namespace bankslip::cnab
