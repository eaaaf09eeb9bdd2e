#include "fretes/HostFreightForm.h"

namespace {

template <class T>
T& component(T* c, const char* name) {
  if (!c)
    throw Exception(
        QStringLiteral("O componente %1 da lista de fretes não está disponível.").arg(name));
  return *c;
}

}  // namespace

TF_Fretes_CTRC& HostFreightForm::Form() const {
  // The host passes the address of its variable; either may be empty.
  if (!m_variable || !*m_variable)
    throw Exception(QStringLiteral("A lista de fretes (TF_Fretes_CTRC) não está aberta."));
  return **m_variable;
}

#define NV_COMPONENT(Type, Name)                                    \
  Type& HostFreightForm::Name() const {                             \
    return component(InHost([&] { return Form().Name(); }), #Name); \
  }
NV_COMPONENT(hostapi::Query, Q_Fretes)
NV_COMPONENT(hostapi::Query, Q_PropriedadeRural)
NV_COMPONENT(hostapi::MultiSelectGrid, DBGrid1)
NV_COMPONENT(hostapi::RDprint, RDprint1)
NV_COMPONENT(hostapi::CheckBox, cbPendentes)
NV_COMPONENT(hostapi::CheckBox, cbImpressos)
NV_COMPONENT(hostapi::CheckBox, cbCancelados)
NV_COMPONENT(hostapi::LookupComboBox, DBLookupComboBox1)
NV_COMPONENT(hostapi::DateEdit, edtDataInicial)
NV_COMPONENT(hostapi::DateEdit, edtDataFinal)
#undef NV_COMPONENT
