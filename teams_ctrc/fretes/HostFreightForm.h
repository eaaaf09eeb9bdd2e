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
  TF_Fretes_CTRC& Form() const;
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
