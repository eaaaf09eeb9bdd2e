#pragma once

#include "bankslip/BankslipLoad.h"
#include "bankslip/PropriedadeTitulo.h"
#include "bankslip/forms/AmbienteBoleto.h"
#include "bankslip/fvlCobranca.h"
#include "rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace bankslip::forms::tests {

using Propriedades = std::vector<std::pair<const char*, const char*>>;

// A plausible slip of `banco`: due 2026-12-20, 1,234.56, a payer with an address, plus the
// case's own properties (property paths as the slip tool reads them).
inline std::unique_ptr<TfvlTitulo> Titulo(const char* banco, Propriedades proprias = {}) {
  static const Propriedades kBase = {
      {"DataVencimento", "2026-12-20"},
      {"DataDocumento", "2026-11-30"},
      {"ValorDocumento", "1234.56"},
      {"NumeroDocumento", "NF1001"},
      {"Cedente.Nome", "Frigorífico Norte Ltda"},
      {"Cedente.NumeroCPFCGC", "12345678000199"},
      {"Cedente.ContaBancaria.CodigoAgencia", "1234"},
      {"Cedente.ContaBancaria.DigitoAgencia", "5"},
      {"Cedente.ContaBancaria.NumeroConta", "67890"},
      {"Cedente.ContaBancaria.DigitoConta", "1"},
      {"Cedente.CodigoCedente", "4321"},
      {"Cedente.DigitoCodigoCedente", "7"},
      {"Carteira", "09"},
      {"NossoNumero", "12345"},
      {"Sacado.Nome", "Açougue São João"},
      {"Sacado.TipoInscricao", "tiPessoaFisica"},
      {"Sacado.NumeroCPFCGC", "12345678901"},
      {"Sacado.Endereco.Rua", "Rua das Flores"},
      {"Sacado.Endereco.Numero", "10"},
      {"Sacado.Endereco.Complemento", "sala 2"},
      {"Sacado.Endereco.Bairro", "Centro"},
      {"Sacado.Endereco.Cidade", "Vitória"},
      {"Sacado.Endereco.Estado", "ES"},
      {"Sacado.Endereco.CEP", "29000100"},
  };
  auto t = std::make_unique<TfvlTitulo>();
  t->Cedente.ContaBancaria->Banco.SetCodigo(banco);
  for (const auto& lista : {kBase, proprias})
    for (const auto& [caminho, valor] : lista)
      SetPropriedadeTitulo(*t, QString::fromUtf8(caminho), QString::fromUtf8(valor));
  return t;
}

// The clock stands at 2026-12-16 01:02:03; no printer; warnings are counted.
class SlipFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    BankslipLoad();
    AmbienteBoleto a = AmbientePadrao();
    a.agora = [] { return EncodeDateTime(2026, 12, 16, 1, 2, 3); };
    a.impressoras = [this] { return impressoras; };
    a.imprimir = [this](report::Report&, const QString& impressora) { impressos << impressora; };
    a.aviso = [this](const QString& texto) { avisos << texto; };
    ambiente = std::make_unique<AmbienteTemporario>(std::move(a));
  }
  void TearDown() override { ambiente.reset(); }

  QStringList impressoras;
  QStringList impressos;
  QStringList avisos;
  std::unique_ptr<AmbienteTemporario> ambiente;
};

}  // namespace bankslip::forms::tests
