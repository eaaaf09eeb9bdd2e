/*
 * Checks what the MDFe service unit registers with the SOAP layer and how its data objects free
 * one another on destruction. The first two tests read the registration journal, a list of strings
 * with one entry per call, so they can pin order and exact arguments. The others, and part of
 * those two, go through the filled registries and the TypeInfoOf descriptors, comparing
 * descriptors by address. The totals are tied together: a type added to the unit moves the journal
 * size, the per-kind counts, the anchor positions and possibly the namespace counts. The last two
 * tests build object trees, delete the root and compare the logged addresses.
 */
#include "DestroyLog.h"
#include "ExpectPropertyTable.h"
#include "UnitCalls.h"
#include "WSMDFe.h"

#include <gtest/gtest.h>

#include <QMap>

namespace {

// Common prefix of the data contract namespaces. It ends in a slash because the tests append the
// remainder directly, and its length is also used to cut the prefix off again when enumerations
// are counted per namespace.
const QString kDc = "http://schemas.datacontract.org/2004/07/";
// Journal entries about the interface itself: three opening calls, 11 methods and 28 parameter
// entries, 42 in all. Indexes 0 to 41 therefore concern IMDFe, and index 42 is the first type
// registration.
constexpr int kInterfaceCalls = 3 + 11 + 28;

// The entry counts in these tests hold only while the registries contain nothing but this unit's
// registrations, so lookups go through this helper and not through registries shared with other
// units.
const soap::Registries& unitRegistries() {
  return UnitAlone(WSMDFe::unitDescriptor);
}

TEST(WSMDFe, JournalPerKindAndOrder) {
  const QStringList calls = UnitCalls(WSMDFe::unitDescriptor);
  // Stops the test on a wrong size, because the fixed indexes below would otherwise read the wrong
  // entries or run past the end. The kinds add up to it: 1 + 1 + 1 + 11 + 28 + 94 + 49 + 21 = 206.
  ASSERT_EQ(calls.size(), 206);
  EXPECT_EQ(countByKind(calls), (QMap<QString, int>{{"RegisterInterface", 1},
                                                    {"RegisterDefaultSOAPAction", 1},
                                                    {"RegisterInvokeOptions", 1},
                                                    {"RegisterMethodInfo", 11},
                                                    {"RegisterParamInfo", 28},
                                                    {"RegisterXSClass", 94},
                                                    {"RegisterXSInfo", 49},
                                                    {"RegisterExternalPropName", 21}}));
  EXPECT_EQ(calls[0], R"(RegisterInterface(IMDFe, "http://tempuri.org/", "utf-8", "", ""))");
  EXPECT_EQ(calls[1],
            R"(RegisterDefaultSOAPAction(IMDFe, "http://tempuri.org/IMDFe/%operationName%"))");
  EXPECT_EQ(calls[2], "RegisterInvokeOptions(IMDFe, ioDocument)");
  // Method and parameter entries are accepted in any mix here, since the counts by kind already
  // fix how many there are of each. What the loop proves is that no type registration slips in
  // before index 42.
  for (int i = 3; i < kInterfaceCalls; ++i)
    EXPECT_TRUE(calls[i].startsWith("RegisterMethodInfo(IMDFe") ||
                calls[i].startsWith("RegisterParamInfo(IMDFe"))
        << calls[i].toStdString();

  // The 143 types in the list's order, with the item names right after their classes.
  QStringList types;
  QStringList itemNames;
  int arrays = 0, enumerations = 0;
  for (int i = kInterfaceCalls; i < calls.size(); ++i) {
    const QString& c = calls[i];
    // An item name entry belongs to the class registered just before it, so it is compared with
    // the last type collected and is not added to the types itself. The emptiness check has to
    // come first because back() on an empty list is undefined.
    if (c.startsWith("RegisterExternalPropName")) {
      ASSERT_FALSE(types.isEmpty());
      EXPECT_EQ(typeOf(c), types.back()) << c.toStdString();
      // Taking the text between the first pair of quotes gives the property name. An entry for
      // Viagem2 whose first quoted argument is Schedules becomes "Viagem2.Schedules"; the class
      // prefix keeps apart properties such as Motoristas, which both MDFeManual2 and Veiculo2
      // have.
      itemNames << typeOf(c) + "." + c.section('"', 1, 1);
      continue;
    }
    types << typeOf(c);
  }
  // Classes and scalars are skipped, and whatever is not an array is counted as an enumeration.
  // The two results, 17 and 32, add up to the 49 RegisterXSInfo calls in the journal; with the 94
  // classes they make the 143 types.
  for (const auto& e : unitRegistries().types.Entries()) {
    if (e.isClass || e.type->kind == soap::TypeKind::Scalar) continue;
    (e.type->kind == soap::TypeKind::Array ? arrays : enumerations)++;
  }
  EXPECT_EQ(arrays, 17);
  EXPECT_EQ(enumerations, 32);
  ASSERT_EQ(types.size(), 143);
  // Sample positions, counted from zero, spread from the first type to the last. A type inserted
  // in the middle shifts each anchor after it by one, so the first anchor that fails narrows down
  // where the order changed.
  const std::pair<int, const char*> anchors[] = {
      {0, "ArrayOfValePedagio"},
      {4, "ArrayOfMDFe"},
      {5, "TipoInclusaoPedagioBaseCalculoICMS"},
      {25, "ArrayOfstring"},
      {28, "CIOT2"},
      {41, "PaginacaoOfMDFeUBGeyIFJ2"},
      {50, "MDFe2"},
      {61, "RetornoOfStatusMDFeCgwIm_SdB2"},
      {73, "Modelo2"},
      {100, "MDFeAquaviario"},
      {121, "Empresa4"},
      {142, "GrupoPessoa"},
  };
  for (const auto& [at, name] : anchors)
    EXPECT_EQ(types[at], name) << at;
  EXPECT_EQ(itemNames, (QStringList{"PaginacaoOfMDFeUBGeyIFJ2.Itens",
                                    "MDFe2.ChavesDeCTe",
                                    "MDFe2.ProtocolosDeCTe",
                                    "Viagem2.Schedules",
                                    "MDFeAquaviario2.TerminaisDestino",
                                    "MDFeAquaviario2.TerminaisOrigem",
                                    "Motorista2.ListaContatos",
                                    "Motorista2.ListaDadosBancarios",
                                    "MDFeManual2.ListaCIOT",
                                    "MDFeManual2.ListaValePedagio",
                                    "MDFeManual2.Motoristas",
                                    "MDFeManual2.ProtocolosDasCargas",
                                    "Veiculo2.Anexos",
                                    "Veiculo2.Equipamentos",
                                    "Veiculo2.Motoristas",
                                    "Veiculo2.Reboques",
                                    "ModeloVeicular2.DivisaoCapacidade",
                                    "TipoOperacao2.CNPJsDaOperacao",
                                    "TipoOperacao2.CNPJsDestinatariosNaoAutorizados",
                                    "GrupoPessoa2.ModelosVeiculares",
                                    "GrupoPessoa2.TiposOperacaoes"}));

  // External names: the 47 type classes and, of the 47 element classes, Empresa2 alone.
  int classesWithExternal = 0;
  // A class registration whose external name is empty ends in the fixed tail tested here, so the
  // negated check picks those that do carry one. Each true adds 1 to the sum. The test on the call
  // kind is needed because other kinds of entry do not have that tail either.
  for (const QString& c : calls)
    classesWithExternal +=
        c.startsWith("RegisterXSClass") && !c.endsWith(R"(, "", False, Default))");
  EXPECT_EQ(classesWithExternal, 47 + 1);
  EXPECT_TRUE(calls.contains("RegisterXSClass(Empresa2, \"" + kDc +
                             "Dominio.ObjetosDeValor.Davodeduri.Pessoas\", \"Empresa2\", "
                             "\"Empresa\", False, Default)"));
  // Here the class name is already the XML name, so the external name stays empty. Empresa2 above
  // needs one because both classes are called Empresa in XML and differ by namespace.
  EXPECT_TRUE(calls.contains("RegisterXSClass(Empresa, \"" + kDc +
                             "Dominio.ObjetosDeValor\", \"Empresa\", \"\", False, Default)"));
  EXPECT_TRUE(calls.contains("RegisterXSInfo(OrgaoEmissorRG, \"" + kDc +
                             "Dominio.ObjetosDeValor.Enumerador\", \"OrgaoEmissorRG\", \"\")"));
}

TEST(WSMDFe, OperationEntriesAndSoapAction) {
  const QStringList calls = UnitCalls(WSMDFe::unitDescriptor);
  // Returns the method entry and parameter entries of one operation in journal order, cut down to
  // what follows the operation name. The closing quote in the prefix keeps an operation from
  // matching a longer name that begins the same way. The offset of 6 covers the comma, space and
  // opening quote before the name, then the closing quote, comma and space after it, so a
  // parameter entry starts at its quoted parameter name.
  auto entriesOf = [&](const QString& op) {
    QStringList out;
    for (const QString& c : calls) {
      if (c.startsWith("RegisterMethodInfo(IMDFe, \"" + op + "\"") ||
          c.startsWith("RegisterParamInfo(IMDFe, \"" + op + "\""))
        out << c.mid(c.indexOf(", \"" + op + "\"") + op.size() + 6);
    }
    return out;
  };
  // In a raw string the backslashes are real characters. They are wanted, because the journal
  // shows the attribute text with its inner quotes escaped.
  const QString ruz = R"([Namespace=\"http://schemas.datacontract.org/2004/07/RUZ.WebService\"])";
  const QString enums =
      R"([Namespace=\"http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.Davodeduri.Enumeradores\"])";
  // The int parameters have no entry; the enumeration has its namespace and no flags.
  EXPECT_EQ(entriesOf("BuscarMDFes"),
            (QStringList{R"("", "[ReturnName=\"BuscarMDFesResult\"]", [on]))",
                         R"("tipoDocumentoRetorno", "", ")" + enums + R"(", []))",
                         R"("BuscarMDFesResult", "", ")" + ruz + R"(", [n]))"}));
  // Strings nillable, the enumeration in its own namespace, the date-time without an entry.
  EXPECT_EQ(
      entriesOf("AtualizarSituacaoMDFeAquaviario"),
      (QStringList{
          R"("", "[ReturnName=\"AtualizarSituacaoMDFeAquaviarioResult\"]", [on]))",
          R"("chaveMDFe", "", "", [n]))",
          R"("statusMDFe", "", "[Namespace=\"http://schemas.datacontract.org/2004/07/Dominio.Enumeradores\"]", []))",
          R"("protocolo", "", "", [n]))", R"("mensagemRetornoSefaz", "", "", [n]))",
          R"("motivo", "", "", [n]))",
          R"("AtualizarSituacaoMDFeAquaviarioResult", "", ")" + ruz + R"(", [n]))"}));
  // Index 0 is the operation's own entry, so index 1 is the first parameter that has an entry.
  // Parameters without one, such as integers, take up no index.
  EXPECT_EQ(entriesOf("EnviarArquivoXMLMDFe")[1],
            R"("arquivo", "", "[Namespace=\"http://schemas.microsoft.com/Message\"]", []))");
  EXPECT_EQ(
      entriesOf("SolicitarEmissaoMDFe")[1],
      R"("mdfeManual", "", "[Namespace=\"http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.WebService.MDFe\"]", [n]))");
  // Matching the name with its quotes and both commas counts whole arguments, not longer names
  // that contain the same text. The totals cover the full journal and so span several operations.
  int tipoDocumento = 0, chaveCTe = 0;
  for (const QString& c : calls) {
    tipoDocumento += c.contains(R"(, "tipoDocumentoRetorno", )");
    chaveCTe += c.contains(R"(, "chaveCTe", )");
  }
  EXPECT_EQ(tipoDocumento, 5);
  EXPECT_EQ(chaveCTe, 2);

  const soap::TypeInfo& mdfe = soap::TypeInfoOf<WSMDFe::IMDFe>();
  EXPECT_EQ(mdfe.guid, "{5C66A51F-2581-396D-29FE-2EF0CA825275}");
  ASSERT_EQ(mdfe.methods.size(), 11u);
  // The descriptor lists all parameters, including those that need no registration entry. Of the
  // 30, 17 have an entry and 13 have none; the 17 plus one result entry for each of the 11 methods
  // give the 28 RegisterParamInfo calls.
  size_t params = 0;
  for (const soap::MethodInfo& m : mdfe.methods) {
    params += m.params.size();
    for (const soap::ParamInfo& p : m.params)
      EXPECT_EQ(p.direction, soap::ParamDirection::In);
  }
  EXPECT_EQ(params, 30u);  // 17 of them with an entry
  const soap::TypeInfo& paging =
      soap::TypeInfoOf<WSMDFe::RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU2>();
  // Slots count from zero in method order. Comparing addresses shows that these operations share
  // one result descriptor, which a comparison by name would not prove. The size assertion above
  // keeps the indexes in range.
  for (int slot : {0, 1, 2, 8})
    EXPECT_EQ(mdfe.methods[size_t(slot)].result, &paging) << slot;
  for (int slot : {4, 9, 10})
    EXPECT_EQ(mdfe.methods[size_t(slot)].result, &soap::TypeInfoOf<WSMDFe::RetornoOfboolean2>());
  EXPECT_EQ(mdfe.methods[10].params[3].type, &soap::XsDateTime);
  EXPECT_EQ(mdfe.methods[10].params[2].type, &soap::XsString);

  const auto& reg = unitRegistries().invokable;
  // The action comes from the default pattern registered for the interface, with %operationName%
  // replaced by the method name. The return name is the one given in the ReturnName attribute of
  // the method's own entry.
  EXPECT_EQ(reg.GetSOAPAction(mdfe, "BuscarMDFes"), "http://tempuri.org/IMDFe/BuscarMDFes");
  EXPECT_EQ(reg.GetReturnName(mdfe, "BuscarMDFes"), "BuscarMDFesResult");
}

TEST(WSMDFe, TheTwoCompaniesAgainstTheirTables) {
  const auto& types = unitRegistries().types;
  // Strings carry [on], while int, boolean and enumeration rows mostly carry [o];
  // OptanteSimplesNacional is a boolean with [on] and must keep it. The names stand in ordinal
  // order, where capitals and the underscore sort before small letters, hence InscricaoEstadual
  // before Inscricao_ST.
  ExpectNotatedProperties(
      soap::TypeInfoOf<WSMDFe::Empresa3>(), types,
      {
          {"ANTT", "string [on]"},
          {"Bairro", "string [on]"},
          {"CEP", "string [on]"},
          {"CNAE", "string [on]"},
          {"CNPJ", "string [on]"},
          {"CodigoIBGECidade", "int [o]"},
          {"CodigoIntegracao", "string [on]"},
          {"Complemento", "string [on]"},
          {"Contato", "string [on]"},
          {"DataEmissaoANTT", "string [on]"},
          {"DataFinalCertificado", "string [on]"},
          {"DataInicialCertificado", "string [on]"},
          {"DataValidadeANTT", "string [on]"},
          {"Email", "string [on]"},
          {"EmailAdministrativo", "string [on]"},
          {"EmailContador", "string [on]"},
          {"Endereco", "string [on]"},
          {"Fax", "string [on]"},
          {"InscricaoEstadual", "string [on]"},
          {"Inscricao_ST", "string [on]"},
          {"NomeContador", "string [on]"},
          {"NomeFantasia", "string [on]"},
          {"Numero", "string [on]"},
          {"OptanteSimplesNacional", "boolean [on]"},
          {"RazaoSocial", "string [on]"},
          {"Responsavel", "string [on]"},
          {"SenhaCertificado", "string [on]"},
          {"SerieCertificado", "string [on]"},
          {"Status", "string [on]"},
          {"StatusEmail", "boolean [o]"},
          {"StatusEmailAdministrativo", "boolean [o]"},
          {"StatusEmailContador", "boolean [o]"},
          {"Suframa", "string [on]"},
          {"Telefone", "string [on]"},
          {"TelefoneContador", "string [on]"},
          {"TelefoneContato", "string [on]"},
          {"TipoInclusaoPedagioBaseCalculoICMS", "TipoInclusaoPedagioBaseCalculoICMS [o]"},
      });
  ExpectNotatedProperties(soap::TypeInfoOf<WSMDFe::Empresa4>(), types,
                          {
                              {"Atividade", "int [o]"},
                              {"Ativo", "boolean [on]"},
                              {"CNPJ", "string [on]"},
                              {"Certificado", "Certificado2 [on]"},
                              {"CodigoDocumento", "string [on]"},
                              {"CodigoIntegracao", "string [on]"},
                              {"DadosBancarios", "DadosBancarios2 [on]"},
                              {"Emails", "string [on]"},
                              {"EmissaoDocumentosForaDoSistema", "boolean [o]"},
                              {"Endereco", "Endereco2 [on]"},
                              {"IE", "string [on]"},
                              {"InscricaoMunicipal", "string [on]"},
                              {"InscricaoST", "string [on]"},
                              {"LiberacaoParaPagamentoAutomatico", "boolean [o]"},
                              {"NomeFantasia", "string [on]"},
                              {"RNTRC", "string [on]"},
                              {"RazaoSocial", "string [on]"},
                              {"RegimeTributario", "RegimeTributario [o]"},
                              {"SimplesNacional", "boolean [o]"},
                          });
  // Array rows also give the element name used for each item, which may differ from the property
  // name: ProtocolosDasCargas holds items called "int". The order of these rows is also the order
  // in which the destruction test below expects the members to be freed.
  ExpectNotatedProperties(
      soap::TypeInfoOf<WSMDFe::MDFeManual2>(), types,
      {
          {"ListaCIOT", R"(ArrayOfCIOT [on], items "CIOT")"},
          {"ListaValePedagio", R"(ArrayOfValePedagio [on], items "ValePedagio")"},
          {"Motoristas", R"(ArrayOfMotorista [on], items "Motorista")"},
          {"ProtocolosDasCargas", R"(ArrayOfint [on], items "int")"},
          {"Veiculo", "Veiculo2 [on]"},
      });
  EXPECT_EQ(soap::TypeInfoOf<WSMDFe::Veiculo2>().props.size(), 54u);
  EXPECT_EQ(soap::TypeInfoOf<WSMDFe::Pessoa2>().props.size(), 43u);

  // Each XML Empresa resolves in its namespace; Empresa2 answers with its type's XML name.
  EXPECT_EQ(types.URIToClass(kDc + "Dominio.ObjetosDeValor", "Empresa"),
            &soap::TypeInfoOf<WSMDFe::Empresa3>());
  EXPECT_EQ(types.URIToClass(kDc + "Dominio.ObjetosDeValor.Davodeduri.Pessoas", "Empresa"),
            &soap::TypeInfoOf<WSMDFe::Empresa4>());
  QString uri, name;
  // The mapping is not symmetric. Looking up this namespace and name yields Empresa4, yet Empresa2
  // reports the same pair, so both classes write the same XML type. The assertion guards the two
  // output strings, which are read next.
  ASSERT_TRUE(types.ClassToURI(soap::TypeInfoOf<WSMDFe::Empresa2>(), uri, name));
  EXPECT_EQ(name, "Empresa");
  EXPECT_EQ(uri, kDc + "Dominio.ObjetosDeValor.Davodeduri.Pessoas");
}

TEST(WSMDFe, EnumerationsKeepTheirWireValues) {
  // One row samples an enumeration: its number of members, a zero-based position and the exact
  // text expected there. The position must be below the size, since the size is the only bound
  // checked before indexing.
  struct Case {
    const soap::TypeInfo* type;
    size_t size;
    size_t at;
    const char* value;
  };
  const Case cases[] = {
      {&soap::TypeInfoOf<WSMDFe::TipoEmbarcacao>(), 56, 50, "LançamentoDeLinhas"},
      {&soap::TypeInfoOf<WSMDFe::TipoParentesco>(), 18, 17, "Esposo"},
      {&soap::TypeInfoOf<WSMDFe::OrgaoEmissorRG>(), 17, 16, "SEJUSP"},
      {&soap::TypeInfoOf<WSMDFe::StatusMDFe>(), 13, 12, "EventoInclusaoMotoristaEnviado"},
      {&soap::TypeInfoOf<WSMDFe::TipoPropostaMultimodal>(), 9, 6, "TAkePayCabotagem"},
      {&soap::TypeInfoOf<WSMDFe::TipoCobrancaMultimodal>(), 6, 5, "CTEAquaviario"},
      {&soap::TypeInfoOf<WSMDFe::TipoContaBanco>(), 4, 2, "Poupança"},
      {&soap::TypeInfoOf<WSMDFe::TipoModeloVeicularCarga>(), 5, 1, "Todos"},
      {&soap::TypeInfoOf<WSMDFe::TipoDocumentoRetorno>(), 4, 3, "Todos"},
      {&soap::TypeInfoOf<WSMDFe::TipoCarroceria>(), 8, 7, "Todos"},
      {&soap::TypeInfoOf<WSMDFe::ParametroRateioFormula>(), 12, 0, "todos"},
      {&soap::TypeInfoOf<WSMDFe::UnidadeMedida>(), 7, 6, "M3_ST"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type->name);
    // A wrong size ends the whole test here, before the index below could read outside the vector.
    ASSERT_EQ(c.type->values.size(), c.size);
    EXPECT_EQ(c.type->values[c.at], c.value);
  }
  // The three enumeration namespaces: 26, 5 and 1.
  QMap<QString, int> perNamespace;
  for (const auto& e : unitRegistries().types.Entries()) {
    // Cutting off the common prefix leaves short keys for the map. The counts 26, 5 and 1 add up
    // to the 32 enumerations found in the journal test, so a new enumeration changes both tests.
    if (!e.isClass && e.type->kind == soap::TypeKind::Enumeration)
      ++perNamespace[e.uri.mid(kDc.size())];
  }
  EXPECT_EQ(perNamespace,
            (QMap<QString, int>{{"Dominio.ObjetosDeValor.Davodeduri.Enumeradores", 26},
                                {"Dominio.Enumeradores", 5},
                                {"Dominio.ObjetosDeValor.Enumerador", 1}}));
}

TEST(WSMDFe, DestroyingAManualMDFeFreesItsArraysThenItsVehicle) {
  // Created before anything is deleted so that it can record the destructions. It stores plain
  // addresses, and as all objects are allocated before the delete, no address can be reused and
  // each one stands for a single object.
  DestroyLog log;
  auto* manual = new WSMDFe::MDFeManual2;
  auto* ciotA = new WSMDFe::CIOT2;
  auto* ciotB = new WSMDFe::CIOT2;
  auto* vale = new WSMDFe::ValePedagio2;
  auto* valor = new TXSDecimal("12.50");
  auto* motorista = new WSMDFe::Motorista2;
  auto* endereco = new WSMDFe::Endereco2;
  auto* veiculo = new WSMDFe::Veiculo2;
  vale->SetValorValePedagio(valor);
  motorista->SetEndereco(endereco);
  manual->SetVeiculo(veiculo);  // set first, freed last: property order rules
  manual->SetProtocolosDasCargas(WSMDFe::ArrayOfint{7, 8});
  manual->SetMotoristas(WSMDFe::ArrayOfMotorista{motorista});
  manual->SetListaValePedagio(WSMDFe::ArrayOfValePedagio{vale});
  // Kept in a local variable, unlike the other arrays, so that its state can be looked at after
  // the owner has gone.
  WSMDFe::ArrayOfCIOT ciots{ciotA, ciotB};
  manual->SetListaCIOT(ciots);
  delete manual;
  // A child is logged before its owner: valor before vale, endereco before motorista. The integers
  // in ProtocolosDasCargas are not objects and leave no trace. The manual itself comes last.
  EXPECT_EQ(log.order, (std::vector<const void*>{ciotA, ciotB, valor, vale, endereco, motorista,
                                                 veiculo, manual}));
  // The local variable shares its storage with the property, so the deletion also empties it and
  // leaves no pointers to freed items behind.
  EXPECT_EQ(ciots.Length(), 0);
}

TEST(WSMDFe, DestroyingAVehicleFreesTrailersAfterItsOtherArraysThenObjectsInOrder) {
  DestroyLog log;
  auto* veiculo = new WSMDFe::Veiculo;  // the element class frees what its type class holds
  auto* anexo = new WSMDFe::Anexo2;
  auto* equipamento = new WSMDFe::Equipamento2;
  auto* centroEquipamento = new WSMDFe::CentroResultado2;
  auto* motorista = new WSMDFe::Motorista2;
  // The trailer has the same type as a vehicle and gets a trailer of its own below, which makes
  // the deletion recurse through Reboques.
  auto* reboque = new WSMDFe::Veiculo2;
  auto* reboqueDoReboque = new WSMDFe::Veiculo2;
  auto* tanque = new TXSDecimal("500");
  auto* modelo = new WSMDFe::Modelo2;
  auto* marca = new WSMDFe::Marca2;
  auto* proprietario = new WSMDFe::Proprietario2;
  auto* transportador = new WSMDFe::Empresa4;
  auto* averbacao = new TXSDecimal("1000");
  equipamento->SetCentroResultado(centroEquipamento);
  modelo->SetMarca(marca);
  reboque->SetReboques(WSMDFe::ArrayOfVeiculo{reboqueDoReboque});
  // The setters run in the exact reverse of property order, so a destructor that followed the
  // order of assignment would fail the comparison.
  veiculo->SetValorContainerAverbacao(averbacao);
  veiculo->SetTransportador(transportador);
  veiculo->SetReboques(WSMDFe::ArrayOfVeiculo{reboque});
  veiculo->SetProprietario(proprietario);
  veiculo->SetModelo(modelo);
  veiculo->SetMotoristas(WSMDFe::ArrayOfMotorista{motorista});
  veiculo->SetCapacidadeMaximaTanque(tanque);
  veiculo->SetEquipamentos(WSMDFe::ArrayOfEquipamento{equipamento});
  veiculo->SetAnexos(WSMDFe::ArrayOfAnexo{anexo});
  delete veiculo;
  // Arrays go first, in property order: Anexos, Equipamentos, Motoristas, Reboques. Single objects
  // follow, which is why tanque comes after the trailers although CapacidadeMaximaTanque precedes
  // Equipamentos by name. Within each branch the inner object goes first, so marca precedes modelo
  // and the inner trailer precedes the outer one.
  EXPECT_EQ(log.order, (std::vector<const void*>{anexo, centroEquipamento, equipamento, motorista,
                                                 reboqueDoReboque, reboque, tanque, marca, modelo,
                                                 proprietario, transportador, averbacao, veiculo}));
}

}  // namespace
