#include "fretes/U_Fretes_CTRC.h"

#include "fretes/HostFreightForm.h"

#include <algorithm>

void ReabreListaFretes(TF_Fretes_CTRC** Form) {
  const HostFreightForm f(Form);
  InHost([&] {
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
  TrocaQuebrasPorEspaco(reinterpret_cast<char16_t*>(s.data()), s.size());
  return s;
}

void TrocaQuebrasPorEspaco(char16_t* texto, qsizetype n) {
  std::replace_if(
      texto, texto + n, [](char16_t c) { return c == u'\r' || c == u'\n'; }, u' ');
}
