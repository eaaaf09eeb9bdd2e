#pragma once

#include "hostapi/Fretes_CTRC.h"
#include "rtl/Exceptions.h"

#include <QString>

// The host's freight-bill list form as the library reaches it: through the host's variable,
// read again at every access, so that the form the host holds now is the one used.
class HostFreightForm {
 public:
  explicit HostFreightForm(TF_Fretes_CTRC** variable) : m_variable(variable) {}

  // Raise a clear error when the variable, the form or the component is missing.
  TF_Fretes_CTRC& Form() const {
    if (!m_variable || !*m_variable) [[unlikely]]
      NoForm();
    return **m_variable;
  }
  hostapi::Query& Q_Fretes() const;
  hostapi::Query& Q_PropriedadeRural() const;
  hostapi::MultiSelectGrid& DBGrid1() const;
  hostapi::RDprint& RDprint1() const;
  hostapi::CheckBox& cbPendentes() const;
  hostapi::CheckBox& cbImpressos() const;
  hostapi::CheckBox& cbCancelados() const;
  hostapi::LookupComboBox& DBLookupComboBox1() const;
  hostapi::DateEdit& edtDataInicial() const;
  hostapi::DateEdit& edtDataFinal() const;

 private:
  [[noreturn]] static void NoForm();
  [[noreturn]] static void NoComponent(const char* name);
  template <class T, class F>
  T& Component(F&& get, const char* name) const;

  TF_Fretes_CTRC** m_variable;
};

// Runs a call into the host's objects; their failure is raised as this library's exception
// (a dataset's failure as EDatabaseError), so the error handler shows it as any other.
template <class F>
auto InHost(F&& call) -> decltype(call()) {
  try {
    return call();
  } catch (const hostapi::HostError& e) {
    if (e.database) throw EDatabaseError(e.message);
    throw Exception(e.message);
  }
}

// Every access reads the form from the host's variable: each is a few calls, made inline as a
// layout makes thousands a print.
template <class T, class F>
T& HostFreightForm::Component(F&& get, const char* name) const {
  T* c = InHost([&] { return get(Form()); });
  if (!c) [[unlikely]]
    NoComponent(name);
  return *c;
}

#define NV_COMPONENT(Type, Name)                                               \
  inline Type& HostFreightForm::Name() const {                                 \
    return Component<Type>([](TF_Fretes_CTRC& f) { return f.Name(); }, #Name); \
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
