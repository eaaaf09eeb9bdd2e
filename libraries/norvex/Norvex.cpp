// Main unit of the first plug-in: its exports and its load and unload blocks.
#include "CarregaUnidades.h"
#include "bankslip/BankslipLoad.h"
#include "bankslip/forms/fvlCobrancaSaidaBoleto.h"
#include "core/U_Library.h"
#include "hostapi/PluginExports.h"
#include "reports/U_RComissoesFaturamentoLiquidacao.h"
#include "services/ContractUnits.h"
#include "vcl/Guard.h"

void CarregaUnidades() {
  bankslip::BankslipLoad();
  bankslip::forms::InstalarSaidaBoleto();
  services::InitializeContractUnits();
}

void DescarregaUnidades() {
  services::FinalizeContractUnits();
  bankslip::forms::RemoverSaidaBoleto();
  bankslip::BankslipUnload();
}

HOSTAPI_EXPORT void DBSync(void*, void* handle, void*) {
  vcl::exportGuard([handle] { SincronizaBanco(handle); });
}

HOSTAPI_EXPORT void LibExit() {
  vcl::exportGuard([] { FinalizaBiblioteca(true); });
}

HOSTAPI_EXPORT void Ex_F_RComissoesFaturamentoLiquidacao(void*, uint8_t modal) {
  vcl::exportGuard([modal] {
    VerificaBibliotecaPronta();
    TF_RComissoesFaturamentoLiquidacao* form = nullptr;
    Application->CreateForm(form);
    F_RComissoesFaturamentoLiquidacao = form;
    ExibeFormulario(form, modal != 0);
  });
}
