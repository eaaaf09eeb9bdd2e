#pragma once

#include "bankslip/BankRegistry.h"
#include "bankslip/BankslipLoad.h"
#include "bankslip/FaceBoleto.h"
#include "bankslip/PropriedadeTitulo.h"
#include "bankslip/fvlCobranca.h"
#include "rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

// Titles for the tests, filled through the published property paths.
namespace bankslip::tests {

using Properties = std::initializer_list<std::pair<const char*, const char*>>;

// A plausible slip: due 2026-12-20, 1,234.56, agency 1234-5, account 67890-1, carteira 09,
// nosso número 12345, issuer 4321-7.
inline void FillBase(TfvlTitulo& t) {
  static const Properties kBase = {
      {"DataVencimento", "2026-12-20"},
      {"ValorDocumento", "1234.56"},
      {"Cedente.ContaBancaria.CodigoAgencia", "1234"},
      {"Cedente.ContaBancaria.DigitoAgencia", "5"},
      {"Cedente.ContaBancaria.NumeroConta", "67890"},
      {"Cedente.ContaBancaria.DigitoConta", "1"},
      {"Carteira", "09"},
      {"NossoNumero", "12345"},
      {"Cedente.CodigoCedente", "4321"},
      {"Cedente.DigitoCodigoCedente", "7"},
  };
  for (const auto& [caminho, valor] : kBase)
    SetPropriedadeTitulo(t, QString::fromUtf8(caminho), QString::fromUtf8(valor));
}

template <class Pares>
std::unique_ptr<TfvlTitulo> MakeTitle(const QString& banco, const Pares& propriedades) {
  auto t = std::make_unique<TfvlTitulo>();
  t->Cedente.ContaBancaria->Banco.SetCodigo(banco);
  FillBase(*t);
  for (const auto& [caminho, valor] : propriedades)
    SetPropriedadeTitulo(*t, QString(caminho), QString(valor));
  return t;
}

inline std::unique_ptr<TfvlTitulo> MakeTitle(const QString& banco, Properties propriedades = {}) {
  return MakeTitle<Properties>(banco, propriedades);
}

// The message `acao` raises, or a text no test expects when it raises nothing.
inline QString MessageOf(const std::function<void()>& acao) {
  try {
    acao();
  } catch (const Exception& e) {
    return e.Message;
  }
  return QStringLiteral("(sem exceção)");
}

// A code that no row of the bank table takes, itself or through a correspondent: a title of it
// has no class, whichever banks are added later.
inline QString CodigoSemClasse() {
  QStringList tomados;
  for (const LinhaFace& linha : FacesDosBancos())
    tomados << QLatin1String(linha.codigo);
  for (int n = 999; n > 0; --n) {
    const QString codigo = QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
    if (!tomados.contains(codigo) && !tomados.contains(CodigoBancoEfetivo(codigo))) return codigo;
  }
  ADD_FAILURE() << "every bank code is in the table";
  return {};
}

// Every test program starts with the library's load.
class RegisteredBanks : public ::testing::Test {
 protected:
  void SetUp() override { BankslipLoad(); }
};

}  // namespace bankslip::tests
