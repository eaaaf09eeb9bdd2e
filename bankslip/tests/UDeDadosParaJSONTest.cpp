#include "bankslip/UDeDadosParaJSON.h"

#include <gtest/gtest.h>

namespace {

TEST(JsonFieldLists, ListsBuiltOnLoadAndFreedOnUnload) {
  InicializarCamposJSON();
  TListaCampos* boleto = ListaCamposBoleto.get();
  InicializarCamposJSON();  // a second run builds nothing new
  ASSERT_EQ(ListaCamposBoleto.get(), boleto);

  EXPECT_EQ(ListaCamposBoleto->Count(), 58);
  EXPECT_EQ(ListaCamposImpressao->Count(), 1);
  EXPECT_EQ(ListaCamposCedente->Count(), 11);
  EXPECT_EQ(ListaCamposConta->Count(), 10);
  EXPECT_EQ(ListaCamposConvenio->Count(), 15);

  int vazias = 0;
  for (int i = 0; i < boleto->Count(); ++i)
    vazias += boleto->Strings(i).isEmpty();
  EXPECT_EQ(vazias, 26);

  const TDeDadosParaJSON& valor = boleto->Objects(boleto->IndexOf(QStringLiteral("VALOR")));
  EXPECT_EQ(valor.NomeColunaAPI, QLatin1String("TituloValor"));
  EXPECT_EQ(valor.TipoDoCampoJSON, TJSONTipoCampo::tpMoney);
  const TDeDadosParaJSON& pais =
      boleto->Objects(boleto->IndexOf(QStringLiteral("SacadoEnderecoPais")));
  EXPECT_EQ(pais.NomeColunaDataSet, pais.NomeColunaAPI);
  EXPECT_EQ(boleto->Objects(57).NomeColunaAPI, QLatin1String("TituloTipoCobranca"));

  EXPECT_EQ(ListaCamposImpressao->Objects(0).TipoDoCampoJSON, TJSONTipoCampo::tpInteger);
  EXPECT_EQ(ListaCamposConvenio->Strings(8), QLatin1String("Conta"));
  EXPECT_EQ(ListaCamposConvenio->Objects(8).TipoDoCampoJSON, TJSONTipoCampo::tpInteger);
  EXPECT_TRUE(ListaCamposConvenio->Objects(8).NomeColunaAPI.isEmpty());
  EXPECT_EQ(ListaCamposConta->Objects(8).TipoDoCampoJSON, TJSONTipoCampo::tpBoolean);
  EXPECT_EQ(ListaCamposCedente->Strings(10), QLatin1String("CedenteEmail"));

  FinalizarCamposJSON();
  EXPECT_FALSE(ListaCamposBoleto || ListaCamposImpressao || ListaCamposCedente ||
               ListaCamposConta || ListaCamposConvenio);
  FinalizarCamposJSON();  // nothing left to free
  InicializarCamposJSON();
  EXPECT_EQ(ListaCamposBoleto->Count(), 58);
}

}  // namespace
