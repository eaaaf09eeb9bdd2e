// File operations of the banks with a layout of their own: 341 and 653 share one CNAB 400
// layout, 104 has a CNAB 240 and a CNAB 400 one (src/cnab).

#include "bancos/NV_BANCOS.h"
#include "cnab/Cnab.h"
#include "cnab/LinhaRetorno.h"
#include "cnab/Registro.h"

// Defines both file operations of a bank by wrapping the collection in a Lote and passing it to
// the shared CNAB 400 code. Codigo and the bank name tell that code which bank it serves. Codigo
// comes from the class, so it is the table's code as text.
#define NV_ARQUIVOS_CNAB400(codigo)                                                                \
  bool TfvlBanco##codigo::GerarRemessa(TfvlCobranca* ACobranca, bankslip::SaidaRemessa& Remessa) { \
    return bankslip::cnab::GerarRemessaCNAB400(bankslip::cnab::Lote(ACobranca), Remessa,           \
                                               QLatin1String(Codigo), GetNomeBanco());             \
  }                                                                                                \
  bool TfvlBanco##codigo::LerRetorno(TfvlCobranca* ACobranca,                                      \
                                     const bankslip::LinhasRetorno& Retorno) {                     \
    return bankslip::cnab::LerRetornoCNAB400(bankslip::cnab::Lote(ACobranca), Retorno,             \
                                             QLatin1String(Codigo), GetNomeBanco());               \
  }
// Each use defines two members, so a bank listed here must not define them again elsewhere.
NV_ARQUIVOS_CNAB400(341)
NV_ARQUIVOS_CNAB400(653)

bool TfvlBanco104::GerarRemessa(TfvlCobranca* ACobranca, bankslip::SaidaRemessa& Remessa) {
  // No bank code or layout is passed; choosing between CNAB 240 and CNAB 400 is left to the
  // callee.
  return bankslip::cnab::GerarRemessaCaixa(bankslip::cnab::Lote(ACobranca), Remessa,
                                           GetNomeBanco());
}

bool TfvlBanco104::LerRetorno(TfvlCobranca* ACobranca, const bankslip::LinhasRetorno& Retorno) {
  return bankslip::cnab::LerRetornoCaixa(bankslip::cnab::Lote(ACobranca), Retorno, GetNomeBanco());
}
