// Main unit of the second plug-in: its exports and the units' start-up it runs at load.
#include "CarregaUnidades.h"
#include "bankslip/BankslipLoad.h"
#include "core/U_Library.h"
#include "fretes/U_Impressao_Frete_CTRC_Miravelo.h"
#include "fretes/U_Impressao_Frete_CTRC_Veldano.h"
#include "hostapi/Fretes_CTRC.h"
#include "hostapi/PluginExports.h"
#include "rtl/Exceptions.h"
#include "services/ContractUnits.h"
#include "teams_ctrc/U_Equipe.h"
#include "vcl/Guard.h"

// The same units, in the same order, as the first plug-in.
void CarregaUnidades() {
  bankslip::BankslipLoad();
  services::InitializeContractUnits();
}

void DescarregaUnidades() {
  services::FinalizeContractUnits();
  bankslip::BankslipUnload();
}

HOSTAPI_EXPORT void DBSync(void*, void* handle, void*) {
  vcl::exportGuard([handle] { SincronizaBanco(handle); });
}

// F_PesquisaGlobal5Report stays until the library is unloaded.
HOSTAPI_EXPORT void LibExit() {
  vcl::exportGuard([] { FinalizaBiblioteca(false); });
}

HOSTAPI_EXPORT void ex_equipe(void*, uint8_t modal) {
  vcl::exportGuard([modal] { AbreEquipe(modal != 0); });
}

// The argument is the host's variable that holds its freight-bill list form.
HOSTAPI_EXPORT void ex_Impressao_Frete_CTRC_Miravelo(TF_Fretes_CTRC** form) {
  vcl::exportGuard([form] {
    VerificaBibliotecaPronta();
    ImprimeFreteCTRCMiravelo(form);
  });
}

HOSTAPI_EXPORT void ex_impressao_frete_ctrc_veldano(TF_Fretes_CTRC** form) {
  vcl::exportGuard([form] {
    VerificaBibliotecaPronta();
    ImprimeFreteCTRCVeldano(form);
  });
}
