#include "fretes/HostFreightForm.h"

void HostFreightForm::NoForm() {
  // The host passes the address of its variable; either may be empty.
  throw Exception(QStringLiteral("A lista de fretes (TF_Fretes_CTRC) não está aberta."));
}

void HostFreightForm::NoComponent(const char* name) {
  throw Exception(
      QStringLiteral("O componente %1 da lista de fretes não está disponível.").arg(name));
}
