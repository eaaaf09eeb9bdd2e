#include "bankslip/BankslipLoad.h"

#include "bankslip/UDeDadosParaJSON.h"
#include "bankslip/fvlBancoRegistry.h"

namespace bankslip {

void BankslipLoad() {
  RegisterBankClasses(BankClassRegistry());
  InicializarCamposJSON();
}

void BankslipUnload() {
  FinalizarCamposJSON();
}

}  // namespace bankslip
