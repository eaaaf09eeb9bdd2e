/*
 * Checks the NFe service unit in the same two ways as its MDFe counterpart: through the journal of
 * registration calls, compared as text, and through the registries and type descriptors, compared
 * by address. The emphasis is on names that several types share, since NotaFiscal, Empresa and
 * ArrayOfNotaFiscal each exist in more than one namespace and must resolve to different types.
 * Property tables, enumeration members and the default state of a new object are checked against
 * literal lists. The last test deletes a product and compares the order in which its parts are
 * freed.
 */
#include "DestroyLog.h"
#include "ExpectPropertyTable.h"
#include "UnitCalls.h"
#include "WSNFe.h"

#include <gtest/gtest.h>

#include <QMap>

namespace {

// Ends in a slash so that the rest of a namespace can be appended directly, as the lookup cases
// below do.
const QString kDc = "http://schemas.datacontract.org/2004/07/";

// Lookups must see this unit's registrations alone. Names such as Empresa2 are used by other
// service units too, and with a different namespace, so a shared registry could answer with a
// foreign type.
const soap::Registries& unitRegistries() {
  return UnitAlone(WSNFe::unitDescriptor);
}

TEST(WSNFe, OperationEntries) {
  const QStringList calls = UnitCalls(WSNFe::unitDescriptor);
  const QString ruz = R"([Namespace=\"http://schemas.datacontract.org/2004/07/RUZ.WebService\"])";
  // Gathers one operation's entries in journal order and drops everything up to the operation
  // name. The 6 extra characters are the three before the name (comma, space, quote) and the three
  // after it (quote, comma, space). Index 0 of the result is the method entry, then come the
  // parameters that have entries, and the operation's result stands last.
  auto entriesOf = [&](const QString& op) {
    QStringList out;
    for (const QString& c : calls) {
      if (c.startsWith("RegisterMethodInfo(INFe, \"" + op + "\"") ||
          c.startsWith("RegisterParamInfo(INFe, \"" + op + "\""))
        out << c.mid(c.indexOf(", \"" + op + "\"") + op.size() + 6);
    }
    return out;
  };
  // Strings and the date-time nillable without namespace; int parameters have no entry.
  EXPECT_EQ(
      entriesOf("EnviarImagemCanhoto"),
      (QStringList{R"("", "[ReturnName=\"EnviarImagemCanhotoResult\"]", [on]))",
                   R"("latitude", "", "", [n]))", R"("longitude", "", "", [n]))",
                   R"("tokenImagem", "", "", [n]))", R"("dataEntregaNotaCliente", "", "", [n]))",
                   R"("chaveNFe", "", "", [n]))", R"("cnpjCpfEmissor", "", "", [n]))",
                   R"("EnviarImagemCanhotoResult", "", ")" + ruz + R"(", [n]))"}));
  // The decimal between strings and arrays has none.
  const QString arrays =
      R"([Namespace=\"http://schemas.microsoft.com/2003/10/Serialization/Arrays\", ArrayItemName=\"string\"])";
  // The array attribute carries two settings in one bracket: the namespace of the array type and
  // the element name of its items. The flags stay [n], as for plain strings.
  EXPECT_EQ(entriesOf("EnvioNFeColeta"),
            (QStringList{R"("", "[ReturnName=\"EnvioNFeColetaResult\"]", [on]))",
                         R"("numeroOS", "", "", [n]))", R"("numeroContainer", "", "", [n]))",
                         R"("listaLacres", "", ")" + arrays + R"(", [n]))",
                         R"("listaChaves", "", ")" + arrays + R"(", [n]))",
                         R"("EnvioNFeColetaResult", "", ")" + ruz + R"(", [n]))"}));
  // A byte stream: the message namespace and no flags.
  EXPECT_EQ(
      entriesOf("EnviarXMLNotaFiscal"),
      (QStringList{R"("", "[ReturnName=\"EnviarXMLNotaFiscalResult\"]", [on]))",
                   R"("arquivo", "", "[Namespace=\"http://schemas.microsoft.com/Message\"]", []))",
                   R"("EnviarXMLNotaFiscalResult", "", ")" + ruz + R"(", [n]))"}));
  // Index 2 is the second parameter entry, as index 0 belongs to the method. Indexes count entries
  // and not parameters, so a parameter without an entry would not shift them.
  EXPECT_EQ(
      entriesOf("IntegrarNotasFiscais")[2],
      R"("TokensXMLNotasFiscais", "", "[Namespace=\"http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.Davodeduri.NFe\", ArrayItemName=\"TokenNF\"]", [n]))");

  const soap::TypeInfo& infe = soap::TypeInfoOf<WSNFe::INFe>();
  // Must stop the test on failure, because slots 3 and 33 are read below; 33 is the last of the
  // 34.
  ASSERT_EQ(infe.methods.size(), 34u);
  size_t params = 0;
  for (const soap::MethodInfo& m : infe.methods) {
    // Sums the parameters in the descriptors, which include those without a registration entry.
    // The total is therefore not the number of RegisterParamInfo calls, which also cover the
    // results.
    params += m.params.size();
    for (const soap::ParamInfo& p : m.params)
      EXPECT_EQ(p.direction, soap::ParamDirection::In);
  }
  EXPECT_EQ(params, 76u);
  EXPECT_EQ(infe.guid, "{962A44B6-80C1-3A54-84D7-09A893F36BCC}");
  // Both indexes start at zero. Unlike the positions in entriesOf, the parameter index also counts
  // integers and other parameters that have no entry.
  EXPECT_EQ(infe.methods[3].params[5].type, &soap::XsDateTime);
  EXPECT_EQ(infe.methods[33].result, &soap::TypeInfoOf<WSNFe::RetornoOfboolean2>());
  const auto& reg = unitRegistries().invokable;
  // The two lookups take the interface descriptor and a method name. They confirm that what was
  // registered as text can be found again per operation: the action address ends in the operation
  // name, and the return name adds "Result" to it.
  EXPECT_EQ(reg.GetSOAPAction(infe, "BuscarCanhoto"), "http://tempuri.org/INFe/BuscarCanhoto");
  EXPECT_EQ(reg.GetReturnName(infe, "BuscarCanhoto"), "BuscarCanhotoResult");
}

TEST(WSNFe, ClassesWithArraysNameTheirItemsRightAfterTheClass) {
  const QStringList calls = UnitCalls(WSNFe::unitDescriptor);
  const QString pessoas = "\"" + kDc + "Dominio.ObjetosDeValor.Davodeduri.Pessoas\"";
  // Searches for the complete call text, so a change in any argument of this registration gives -1
  // and not a near match.
  const qsizetype at = calls.indexOf("RegisterXSClass(GrupoPessoa2, " + pessoas +
                                     ", \"GrupoPessoa2\", \"GrupoPessoa\", False, Default)");
  // Without this stop a missing entry would make the slice below start at index 0 and compare the
  // opening calls of the journal, which would hide the real cause.
  ASSERT_GE(at, 0);
  // Takes the three calls after the type class: its two item names, then the element class. The
  // item names must follow their class directly, and GrupoPessoa comes after them. Its external
  // name is empty because its own name is already the XML name.
  EXPECT_EQ(
      calls.mid(at + 1, 3),
      (QStringList{
          R"(RegisterExternalPropName(GrupoPessoa2, "ModelosVeiculares", "[ArrayItemName=\"ModeloVeicular\"]"))",
          R"(RegisterExternalPropName(GrupoPessoa2, "TiposOperacaoes", "[ArrayItemName=\"TipoOperacao\"]"))",
          "RegisterXSClass(GrupoPessoa, " + pessoas + ", \"GrupoPessoa\", \"\", False, Default)"}));
  // Element classes whose own name is not the XML name carry it as external name.
  EXPECT_TRUE(
      calls.contains("RegisterXSClass(Empresa2, \"" + kDc +
                     "Dominio.ObjetosDeValor\", \"Empresa2\", \"Empresa\", False, Default)"));
  EXPECT_TRUE(calls.contains("RegisterXSClass(NotaFiscal2, \"" + kDc +
                             "Dominio.ObjetosDeValor.Davodeduri.NFe\", \"NotaFiscal2\", "
                             "\"NotaFiscal\", False, Default)"));
  // Arrays follow the same naming rule as classes. ArrayOfNotaFiscal is already taken by the array
  // in the NFe namespace, so this one has a numbered name in the code and keeps its XML name as
  // external name.
  EXPECT_TRUE(calls.contains("RegisterXSInfo(ArrayOfNotaFiscal2, \"" + kDc +
                             "Dominio.ObjetosDeValor.WebService.Carga\", \"ArrayOfNotaFiscal2\", "
                             "\"ArrayOfNotaFiscal\")"));
  // Enumerations are registered through RegisterXSInfo as well; this one needs no external name,
  // since the code and the XML use the same one.
  EXPECT_TRUE(calls.contains("RegisterXSInfo(OrgaoEmissorRG, \"" + kDc +
                             "Dominio.ObjetosDeValor.Enumerador\", \"OrgaoEmissorRG\", \"\")"));
}

TEST(WSNFe, SharedXmlNamesResolvePerNamespace) {
  const auto& types = unitRegistries().types;
  // One lookup: the namespace without the common prefix, the XML type name, and the descriptor it
  // must lead to.
  struct Case {
    const char* ns;
    const char* xml;
    const soap::TypeInfo* cls;
  };
  // The same XML name appears under two namespaces and must give two classes: NotaFiscal leads to
  // NotaFiscal4 in the NFe namespace and to NotaFiscal3 in the Carga one. The number suffixes say
  // nothing about the namespace across units: here Empresa3 belongs to Pessoas, while in the MDFe
  // unit Empresa4 does.
  const Case cases[] = {
      {"Dominio.ObjetosDeValor.Davodeduri.NFe", "NotaFiscal",
       &soap::TypeInfoOf<WSNFe::NotaFiscal4>()},
      {"Dominio.ObjetosDeValor.WebService.Carga", "NotaFiscal",
       &soap::TypeInfoOf<WSNFe::NotaFiscal3>()},
      {"Dominio.ObjetosDeValor.Davodeduri.Pessoas", "Empresa",
       &soap::TypeInfoOf<WSNFe::Empresa3>()},
      {"Dominio.ObjetosDeValor", "Empresa", &soap::TypeInfoOf<WSNFe::Empresa4>()},
      {"RUZ.WebService", "RetornoOfPaginacaoOfNotaFiscal6G1AQy_Sx51p1vPsU",
       &soap::TypeInfoOf<WSNFe::RetornoOfPaginacaoOfNotaFiscal6G1AQy_Sx51p1vPsU2>()},
      {"Dominio.ObjetosDeValor.WebService.Carga", "Protocolos",
       &soap::TypeInfoOf<WSNFe::Protocolos4>()},
  };
  for (const Case& c : cases)
    EXPECT_EQ(types.URIToClass(kDc + c.ns, c.xml), c.cls) << c.ns << " " << c.xml;
  // Array types are looked up through XSDToTypeInfo and not URIToClass, because they are not
  // classes. The two checks together show that the namespace decides between the arrays.
  EXPECT_EQ(
      types.XSDToTypeInfo(kDc + "Dominio.ObjetosDeValor.WebService.Carga", "ArrayOfNotaFiscal"),
      &soap::TypeInfoOf<WSNFe::ArrayOfNotaFiscal2>());
  EXPECT_EQ(types.XSDToTypeInfo(kDc + "Dominio.ObjetosDeValor.Davodeduri.NFe", "ArrayOfNotaFiscal"),
            &soap::TypeInfoOf<WSNFe::ArrayOfNotaFiscal>());
  QString uri, name;
  // The reverse direction gives the XML name and not the C++ name. NotaFiscal2 and NotaFiscal4
  // share this name and namespace; the lookup by name returns NotaFiscal4, the class that holds
  // the properties.
  ASSERT_TRUE(types.ClassToURI(soap::TypeInfoOf<WSNFe::NotaFiscal2>(), uri, name));
  EXPECT_EQ(name, "NotaFiscal");
  EXPECT_EQ(uri, kDc + "Dominio.ObjetosDeValor.Davodeduri.NFe");
}

TEST(WSNFe, LargestClassAgainstItsTable) {
  const soap::TypeInfo& nf = soap::TypeInfoOf<WSNFe::NotaFiscal4>();
  // This notation is coarser than the flags used for the MDFe tables: it names the kind of value,
  // adds "nillable" where it applies, and for arrays gives the item class and item element name.
  // Of the enumeration rows, ClassificacaoNFe is nillable while ModalidadeFrete, SituacaoNFeSefaz
  // and TipoOperacaoNotaFiscal are not.
  ExpectPropertyTable(nf, unitRegistries().types,
                      {
                          {"AliquotaICMS", R"(decimal)"},
                          {"BaseCalculoICMS", R"(decimal)"},
                          {"BaseCalculoST", R"(decimal)"},
                          {"CFOPPredominante", R"(text)"},
                          {"Canhoto", R"(Canhoto2)"},
                          {"Chave", R"(text)"},
                          {"ChaveCTe", R"(text)"},
                          {"ClassificacaoNFe", R"(ClassificacaoNFe, nillable)"},
                          {"CodigoIntegracaoCliente", R"(text)"},
                          {"CodigoProduto", R"(text)"},
                          {"Contabilizacao", R"(NotaFiscalContabilizacao2)"},
                          {"Containeres", R"(ArrayOfContainer of Container2, items "Container")"},
                          {"Cubagem", R"(decimal)"},
                          {"DataEmissao", R"(text)"},
                          {"DataEmissaoDT", R"(text)"},
                          {"DataHoraCriacaoEmbrcador", R"(text)"},
                          {"DataPrevisao", R"(text)"},
                          {"DescricaoMercadoria", R"(text)"},
                          {"Destinatario", R"(Pessoa2)"},
                          {"DocumentoRecebidoViaNOTFIS", R"(Boolean)"},
                          {"Emitente", R"(Pessoa2)"},
                          {"Expedidor", R"(Pessoa2)"},
                          {"GrauRisco", R"(text)"},
                          {"IBGEInicioPrestacao", R"(text)"},
                          {"InformacoesComplementares", R"(text)"},
                          {"KMRota", R"(decimal)"},
                          {"MasterBL", R"(text)"},
                          {"MetroCubico", R"(decimal)"},
                          {"ModalidadeFrete", R"(ModalidadePagamentoFrete)"},
                          {"Modelo", R"(text)"},
                          {"ModeloVeicular", R"(text)"},
                          {"NCMPredominante", R"(text)"},
                          {"NaturezaOP", R"(text)"},
                          {"Numero", R"(Integer)"},
                          {"NumeroCanhoto", R"(text)"},
                          {"NumeroCarregamento", R"(text)"},
                          {"NumeroControleCliente", R"(text)"},
                          {"NumeroDT", R"(text)"},
                          {"NumeroDocumentoDavodeduri", R"(text)"},
                          {"NumeroOutroDocumento", R"(text)"},
                          {"NumeroPedido", R"(text)"},
                          {"NumeroReferenciaEDI", R"(text)"},
                          {"NumeroRomaneio", R"(text)"},
                          {"NumeroSolicitacao", R"(text)"},
                          {"NumeroTransporte", R"(text)"},
                          {"ObsPlaca", R"(text)"},
                          {"ObsTransporte", R"(text)"},
                          {"Observacao", R"(text)"},
                          {"PINSuframa", R"(text)"},
                          {"PesoAferido", R"(decimal)"},
                          {"PesoBruto", R"(decimal)"},
                          {"PesoLiquido", R"(decimal)"},
                          {"PesoMiligrama", R"(text)"},
                          {"Produtos", R"(ArrayOfProduto of Produto2, items "Produto")"},
                          {"Protocolo", R"(Integer)"},
                          {"QuantidadePallets", R"(decimal)"},
                          {"Recebedor", R"(Pessoa2)"},
                          {"Rota", R"(text)"},
                          {"Serie", R"(text)"},
                          {"SituacaoNFeSefaz", R"(SituacaoNFeSefaz)"},
                          {"SubRota", R"(text)"},
                          {"TipoCarga", R"(TipoCargaDavodeduri2)"},
                          {"TipoDeCarga", R"(text)"},
                          {"TipoDocumento", R"(text)"},
                          {"TipoOperacao", R"(text)"},
                          {"TipoOperacaoNotaFiscal", R"(TipoOperacaoNotaFiscal)"},
                          {"Tomador", R"(Pessoa2)"},
                          {"Transportador", R"(Empresa3)"},
                          {"Ultimos7DigitosNumeroPedido", R"(text)"},
                          {"Valor", R"(decimal)"},
                          {"ValorCOFINS", R"(decimal)"},
                          {"ValorComponenteAdValorem", R"(decimal)"},
                          {"ValorComponenteAdicionalEntrega", R"(decimal)"},
                          {"ValorComponenteDescarga", R"(decimal)"},
                          {"ValorComponenteFreteCrossDocking", R"(decimal)"},
                          {"ValorComponentePedagio", R"(decimal)"},
                          {"ValorDesconto", R"(decimal)"},
                          {"ValorFrete", R"(decimal)"},
                          {"ValorFreteLiquido", R"(decimal)"},
                          {"ValorICMS", R"(decimal)"},
                          {"ValorIPI", R"(decimal)"},
                          {"ValorImpostoImportacao", R"(decimal)"},
                          {"ValorOutros", R"(decimal)"},
                          {"ValorPIS", R"(decimal)"},
                          {"ValorST", R"(decimal)"},
                          {"ValorSeguro", R"(decimal)"},
                          {"ValorTotalProdutos", R"(decimal)"},
                          {"Veiculo", R"(Veiculo2)"},
                          {"Volumes", R"(ArrayOfVolume of Volume2, items "Volume")"},
                          {"VolumesTotal", R"(decimal)"},
                      });
  // The figure follows from the table: 29 decimals, which are objects here, plus 10 class-typed
  // properties, five of them Pessoa2. The three arrays, Containeres, Produtos and Volumes, are not
  // included. A new decimal row therefore raises this number too.
  EXPECT_EQ(ObjectPropertyCount(nf), 39);
  // The element class adds nothing of its own: it points to the type class as its base and has an
  // empty property list. Code that reads properties has to walk up to the base to find them.
  EXPECT_EQ(soap::TypeInfoOf<WSNFe::NotaFiscal2>().base, &nf);
  EXPECT_TRUE(soap::TypeInfoOf<WSNFe::NotaFiscal2>().props.empty());

  // Tables are never sorted: the order stands as the tables give it.
  const soap::TypeInfo& pedido = soap::TypeInfoOf<WSNFe::Pedido2>();
  size_t destino = 0;
  // The size test comes first in the condition, so a missing name ends the loop at size() without
  // reading past the end.
  while (destino < pedido.props.size() && pedido.props[destino].name != "Destino")
    ++destino;
  // Covers two cases at once: Destino was not found, which leaves the index at size(), or it is
  // the last property and has no successor to compare.
  ASSERT_LT(destino + 1, pedido.props.size());
  // By name Davodeduri would come before Destino, so this pair would swap if the table were ever
  // sorted. That makes it a good probe for the order being kept.
  EXPECT_EQ(pedido.props[destino + 1].name, "Davodeduri");
  // The two names that begin with a small letter stand after Remetente, as the table gives them.
  ExpectPropertyTable(soap::TypeInfoOf<WSNFe::Protocolos4>(), unitRegistries().types,
                      {{"Destinatario", "Pessoa2"},
                       {"ParametroIdentificacaoCliente", "text"},
                       {"RastreamentoPedido", "text"},
                       {"Remetente", "Pessoa2"},
                       {"protocoloIntegracaoCarga", "Integer"},
                       {"protocoloIntegracaoPedido", "Integer"}});
  // TipoCompra is the one nillable row here, so the enumeration can be present in XML without a
  // value.
  ExpectPropertyTable(soap::TypeInfoOf<WSNFe::ValePedagio2>(), unitRegistries().types,
                      {
                          {"CNPJFornecedor", "text"},
                          {"CNPJResponsavel", "text"},
                          {"CodigoAgendamentoPorto", "text"},
                          {"NumeroComprovante", "text"},
                          {"QuantidadeEixos", "Integer"},
                          {"TipoCompra", "TipoCompraValePedagio, nillable"},
                          {"ValorValePedagio", "decimal"},
                      });
}

TEST(WSNFe, EnumerationsKeepTheirMembersAndOrdinals) {
  const soap::TypeInfo& vessel = soap::TypeInfoOf<WSNFe::TipoEmbarcacao>();
  // Has to hold before the direct indexing below; with 56 members the last valid index is 55.
  ASSERT_EQ(vessel.values.size(), 56u);
  EXPECT_EQ(vessel.values[0], "Nenhum");
  EXPECT_EQ(vessel.values[50], "LançamentoDeLinhas");
  EXPECT_EQ(vessel.values[55], "Psv");
  // Ties the C++ enumerator to the text table: Psv has the ordinal 55 and values[55] is "Psv". A
  // member inserted in one place but not in the other breaks the match, and values would then be
  // written under the wrong name.
  EXPECT_EQ(int(WSNFe::TipoEmbarcacao::Psv), 55);
  EXPECT_EQ(int(WSNFe::TipoEmbarcacao::LançamentoDeLinhas), 50);
  // Lists all members of the enumeration in order, so an added, removed, renamed or moved member
  // fails. The spellings are the wire values and are compared character by character.
  const std::vector<std::string_view> branch{
      "SemSitaucao",         "RecibidoDeMRDR",      "RequisitoDeCompra",
      "PrecoPadraoEstimado", "ProntoTodosUsuarios", "IntencaoDescontinuar",
      "EmDescontinuacao",    "Descontinuado",       "DesativadoCriadoComErro"};
  const auto& situacao = soap::TypeInfoOf<WSNFe::SituacaoFilial>().values;
  // Copying the values into a vector of the same type allows a single comparison of length, order
  // and content.
  EXPECT_EQ(std::vector<std::string_view>(situacao.begin(), situacao.end()), branch);
  EXPECT_EQ(soap::TypeInfoOf<WSNFe::ParametroRateioFormula>().values[0], "todos");
  EXPECT_EQ(soap::TypeInfoOf<WSNFe::TipoComponenteFrete>().values[0], "TODOS");
  EXPECT_EQ(soap::TypeInfoOf<WSNFe::TipoContaBanco>().values[2], "Poupança");
  // A new contract holds the first member.
  WSNFe::Filial2 filial;
  EXPECT_EQ(filial.TipoFilial(), WSNFe::TipoFilial::Filial);
  // The getter returns a valid member even when nothing was assigned, so its value alone does not
  // tell whether the property was set. The Specified flag makes that difference.
  EXPECT_FALSE(filial.TipoFilial_Specified());
}

TEST(WSNFe, DestroyingAProductFreesArraysFirstThenObjectsInPropertyOrder) {
  DestroyLog log;
  auto* produto = new WSNFe::Produto;  // the element class frees what its type class holds
  auto* filialA = new WSNFe::Filiais2;
  auto* filialB = new WSNFe::Filiais2;
  auto* organizacao = new WSNFe::Organizacao2;
  auto* divisao = new WSNFe::ProdutoDivisaoCapacidade2;
  auto* unidade = new WSNFe::UnidadeDeMedida2;
  auto* lote = new WSNFe::Lote2;
  auto* fabricacao = new TXSDateTime;
  auto* altura = new TXSDecimal("1.2");
  auto* endereco = new WSNFe::EnderecoProduto2;
  auto* embalagem = new WSNFe::TipoEmbalagem2;
  auto* valor = new TXSDecimal("9.90");
  // Gives an array item an object of its own, so the log can show that the deletion reaches two
  // levels down. The batch below gets a date for the same reason.
  divisao->SetUnidadeDeMedida(unidade);
  lote->SetDataFabricacao(fabricacao);
  // The local variable stays in scope past the delete, which allows the check on the shared array
  // at the end.
  WSNFe::ArrayOfFiliais filiais{filialA, filialB};
  produto->SetValorUnitario(valor);  // set order does not matter, property order does
  produto->SetTipoEmbalagem(embalagem);
  produto->SetFiliais(filiais);
  produto->SetOrganizacao(WSNFe::ArrayOfOrganizacao{organizacao});
  produto->SetProdutoDivisoesCapacidade(WSNFe::ArrayOfProdutoDivisaoCapacidade{divisao});
  produto->SetProdutoLotes(WSNFe::ArrayOfLote{lote});
  produto->SetEnderecoProduto(endereco);
  produto->SetAltura(altura);
  // Arrays come first in property order, Filiais, Organizacao, ProdutoDivisoesCapacidade and
  // ProdutoLotes, with nested objects ahead of their owners: unidade before divisao, fabricacao
  // before lote. The single objects follow, so altura comes after the arrays although Altura
  // precedes Filiais by name. The addresses are copied while the objects are still alive, and
  // afterwards they are compared but not followed.
  const std::vector<const void*> expected{filialA,  filialB,    organizacao, unidade,
                                          divisao,  fabricacao, lote,        altura,
                                          endereco, embalagem,  valor,       produto};
  delete produto;
  EXPECT_EQ(log.order, expected);
  EXPECT_EQ(filiais.Length(), 0);  // the shared array was emptied
}

}  // namespace
