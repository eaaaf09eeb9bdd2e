#include "bankslip/BankslipLoad.h"

#include "bankslip/BankRegistry.h"
#include "bankslip/UDeDadosParaJSON.h"

namespace bankslip {

void BankslipLoad() {
  RegisterBankClasses(BankClassRegistry());
  InicializarCamposJSON();
}

void BankslipUnload() {
  FinalizarCamposJSON();
}

}  // namespace bankslip
