#include "cnab/GerarRemessa400.h"

#include "bankslip/fvlCobrancaBatch.h"
#include "cnab/Registro.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"

#include <memory>

namespace bankslip::cnab {

bool GerarRemessa400(TfvlCobranca& ACobranca, SaidaRemessa& Remessa, const QString& codigo,
                     const QString& nome, Cabecalho400 cabecalho, Detalhe400 detalhe) {
  Remessa.Clear();
  const TfvlTituloList& titulos = ACobranca.Titulos();
  ExigirTitulos(titulos);
  {
    Registro r(400, Remessa, &titulos[0], 0);
    cabecalho(r, ACobranca, titulos[0]);
    r.Fechar();
  }
  for (int i = 0; i < titulos.Count(); ++i) {
    const TfvlTitulo& t = titulos[i];
    if (CodigoBanco(t) != codigo)
      throw Exception(QStringLiteral("Titulo não pertence ao banco %1 - %2").arg(codigo, nome));
    Registro r(400, Remessa, &t, i);
    detalhe(r, t, i);
    r.Fechar();
  }
  Registro(400, Remessa)
      .Campo(1, QLatin1StringView("9"))
      .Repetir(2, 393, ' ')
      .Numero(395, titulos.Count() + 2, 6, "sequência do registro")
      .Fechar();
  return true;
}

}  // namespace bankslip::cnab
