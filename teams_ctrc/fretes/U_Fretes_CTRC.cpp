#include "fretes/U_Fretes_CTRC.h"

namespace {

template <class T>
T& component(T* c, const char* name) {
  if (!c)
    throw Exception(
        QStringLiteral("O componente %1 da lista de fretes não está disponível.").arg(name));
  return *c;
}

}  // namespace

TF_Fretes_CTRC& FormFretes::Form() const {
  // The host passes the address of its variable; either may be empty.
  if (!m_variable || !*m_variable)
    throw Exception(QStringLiteral("A lista de fretes (TF_Fretes_CTRC) não está aberta."));
  return **m_variable;
}

#define NV_COMPONENT(Type, Name)                                    \
  Type& FormFretes::Name() const {                                  \
    return component(NoHost([&] { return Form().Name(); }), #Name); \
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

void ReabreListaFretes(TF_Fretes_CTRC** Form) {
  const FormFretes f(Form);
  NoHost([&] {
    f.Q_Fretes().Close();
    const auto estado = [](bool ticked, QChar letter) {
      return ticked ? QString(letter) : QStringLiteral(" ");
    };
    f.Q_Fretes().SetParamAsString(QStringLiteral("Pendentes"),
                                  estado(f.cbPendentes().Checked(), u'P'));
    f.Q_Fretes().SetParamAsString(QStringLiteral("Impressos"),
                                  estado(f.cbImpressos().Checked(), u'I'));
    f.Q_Fretes().SetParamAsString(QStringLiteral("Cancelados"),
                                  estado(f.cbCancelados().Checked(), u'C'));
    const QVariant empresa = f.DBLookupComboBox1().KeyValue();
    if (!empresa.isValid() || empresa.isNull())
      throw Exception(QStringLiteral("Selecione a empresa na lista de fretes."));
    f.Q_Fretes().SetParamAsFloat(QStringLiteral("Empresa"), empresa.toDouble());
    f.Q_Fretes().SetParamAsDateTime(QStringLiteral("Data_Inicial"), f.edtDataInicial().Date());
    f.Q_Fretes().SetParamAsDateTime(QStringLiteral("Data_Final"), f.edtDataFinal().Date());
    f.Q_Fretes().Open();
  });
}

QString TrocaQuebrasPorEspaco(const QString& Texto) {
  QString s = Texto;
  for (QChar& c : s)
    if (c == u'\r' || c == u'\n') c = u' ';
  return s;
}
