/*
 * Pins down what the unit described by A::unitDescriptor puts into the registries, and how its
 * generated classes own their contents. Two views of the unit feed the checks: UnitCalls gives the
 * registration calls as text in the order they are made, so position and wording can be compared,
 * while unitRegistries gives the registries to query by class, URI or property. Type descriptors
 * from soap::TypeInfoOf are compared by address, so a base or parameter type must be the very same
 * object. The last test uses no registry: it builds object trees, deletes the root and reads the
 * order of destruction from a DestroyLog.
 */
#include "ApisulLog.h"
#include "DestroyLog.h"
#include "ExpectPropertyTable.h"
#include "UnitCalls.h"

#include <gtest/gtest.h>

#include <QMap>

namespace {

namespace A = ApisulLog;
// Common start of the data contract namespaces: cut off by length where entries are grouped, put
// back in front where a class is looked up by URI.
const QString kDc = "http://schemas.datacontract.org/2004/07/";
// Calls made for the interface: 3 for the interface itself, 12 method entries and 23 parameter or
// result entries. The sum, 38, is also the index of the first type registration in the journal.
constexpr int kInterfaceCalls = 3 + 12 + 23;

const soap::Registries& unitRegistries() {
  return UnitAlone(A::unitDescriptor);
}

// The expected numbers depend on one another: 38 interface calls, 88 classes, 19 array types and
// 29 item names make the 174 calls. A type added to the definitions changes the total, the count
// of its kind and the pair of its namespace.
TEST(ApisulLog, JournalPerKindAndNamespace) {
  const QStringList calls = UnitCalls(A::unitDescriptor);
  ASSERT_EQ(calls.size(), 174);
  // Whole maps are compared, so a call of a kind not listed here fails as well as a wrong count.
  EXPECT_EQ(countByKind(calls), (QMap<QString, int>{{"RegisterInterface", 1},
                                                    {"RegisterDefaultSOAPAction", 1},
                                                    {"RegisterInvokeOptions", 1},
                                                    {"RegisterMethodInfo", 12},
                                                    {"RegisterParamInfo", 23},
                                                    {"RegisterXSClass", 88},
                                                    {"RegisterXSInfo", 19},
                                                    {"RegisterExternalPropName", 29}}));
  EXPECT_EQ(calls[0], R"(RegisterInterface(ISMP, "http://tempuri.org/", "utf-8", "", ""))");
  EXPECT_EQ(calls[1],
            R"(RegisterDefaultSOAPAction(ISMP, "http://tempuri.org/ISMP/%operationName%"))");
  EXPECT_EQ(calls[2], "RegisterInvokeOptions(ISMP, ioDocument)");
  // Covers indexes 3 to 37, the method and parameter entries. Together with the check on index 38,
  // it shows that no type is registered before the interface is complete.
  for (int i = 3; i < kInterfaceCalls; ++i)
    EXPECT_TRUE(calls[i].contains("(ISMP, ")) << calls[i].toStdString();
  EXPECT_EQ(typeOf(calls[kInterfaceCalls]), "BuscaTiposCargaModeloIntegracao2");

  // Classes and arrays per namespace, each namespace in one run.
  QStringList namespaces;
  // The pairs add up to the journal's counts: 88 in the first members and 19 in the second.
  QMap<QString, QPair<int, int>> perNamespace;  // classes, arrays
  for (const auto& e : unitRegistries().types.Entries()) {
    // Scalars must be skipped before the URI is cut: the pairs have no place for them, and a
    // non-class entry would be counted as an array.
    if (e.type->kind == soap::TypeKind::Scalar) continue;
    const QString ns = e.uri.mid(kDc.size());
    // A name is added only when it differs from the one before. A namespace that came back later
    // would be listed twice, so the comparison below proves both the order and the single run.
    if (namespaces.isEmpty() || namespaces.back() != ns) namespaces << ns;
    (e.isClass ? perNamespace[ns].first : perNamespace[ns].second)++;
  }
  EXPECT_EQ(
      namespaces,
      (QStringList{"ApisulLog.Integracao.Modelo.Chamada", "ApisulLog.Modelo.Filtro.SMPPlanoViagem",
                   "ApisulLog.Modelo.Retorno", "ApisulLog.Integracao.Modelo.Retorno",
                   "ApisulLog.Negocio.Integracao.Modelo.Retorno", "ApisulLog.Integracao.Modelo",
                   "ApisulLog.Negocio.Integracao.Modelo.REST.PreSMP"}));
  using P = QPair<int, int>;
  EXPECT_EQ(perNamespace,
            (QMap<QString, P>{{"ApisulLog.Integracao.Modelo.Chamada", P(12, 0)},
                              {"ApisulLog.Modelo.Filtro.SMPPlanoViagem", P(2, 1)},
                              {"ApisulLog.Modelo.Retorno", P(6, 1)},
                              {"ApisulLog.Integracao.Modelo.Retorno", P(22, 0)},
                              {"ApisulLog.Negocio.Integracao.Modelo.Retorno", P(2, 0)},
                              {"ApisulLog.Integracao.Modelo", P(32, 12)},
                              {"ApisulLog.Negocio.Integracao.Modelo.REST.PreSMP", P(12, 5)}}));
  // Item names follow their class directly.
  QString lastClass;
  // Array registrations leave lastClass unchanged, so the type comparison alone would miss an
  // array placed between a class and its item names; the look at the previous call catches that.
  // Several item names in a row are fine, as the previous call may itself be one.
  for (int i = kInterfaceCalls; i < calls.size(); ++i) {
    if (calls[i].startsWith("RegisterXSClass")) lastClass = typeOf(calls[i]);
    if (calls[i].startsWith("RegisterExternalPropName")) {
      EXPECT_EQ(typeOf(calls[i]), lastClass);
      EXPECT_FALSE(calls[i - 1].startsWith("RegisterXSInfo")) << calls[i].toStdString();
    }
  }
}

TEST(ApisulLog, OperationEntries) {
  const QStringList calls = UnitCalls(A::unitDescriptor);
  // Gives the entries of one operation in call order, each reduced to the arguments after the
  // operation's name.
  auto entriesOf = [&](const QString& op) {
    QStringList out;
    for (const QString& c : calls) {
      // The closing quote belongs to the prefix, so an operation whose name merely begins with op
      // is not taken. The 6 skipped characters besides the name are the comma, space and quote
      // before it and the quote, comma and space after it; what remains starts at the next
      // argument.
      if (c.startsWith("RegisterMethodInfo(ISMP, \"" + op + "\"") ||
          c.startsWith("RegisterParamInfo(ISMP, \"" + op + "\""))
        out << c.mid(c.indexOf(", \"" + op + "\"") + op.size() + 6);
    }
    return out;
  };
  // In a raw string the backslashes are real characters: the journal shows the quotes inside an
  // option list escaped.
  const QString retorno =
      R"([Namespace=\"http://schemas.datacontract.org/2004/07/ApisulLog.Integracao.Modelo.Retorno\"])";
  EXPECT_EQ(entriesOf("BuscaListaSMP"),
            (QStringList{R"("", "[ReturnName=\"BuscaListaSMPResult\"]", [on]))",
                         R"("BuscaListaSMPResult", "", ")" + retorno + R"(", [n]))"}));
  // An array parameter carries both options, Namespace before ArrayItemName, and its entry stands
  // between the method's and the result's.
  EXPECT_EQ(
      entriesOf("InserePontoSMP"),
      (QStringList{
          R"("", "[ReturnName=\"InserePontoSMPResult\"]", [on]))",
          R"("listPontoSMP", "", "[Namespace=\"http://schemas.datacontract.org/2004/07/ApisulLog.Integracao.Modelo\", ArrayItemName=\"SMPPontoModeloIntegracao\"]", [n]))",
          R"("InserePontoSMPResult", "", ")" + retorno + R"(", [n]))"}));
  // This result lives in a different namespace from the other two, so the retorno text does not
  // fit here.
  EXPECT_EQ(
      entriesOf("InserePreSMP"),
      (QStringList{
          R"("", "[ReturnName=\"InserePreSMPResult\"]", [on]))",
          R"("preSMP", "", "[Namespace=\"http://schemas.datacontract.org/2004/07/ApisulLog.Negocio.Integracao.Modelo.REST.PreSMP\"]", [n]))",
          R"("InserePreSMPResult", "", "[Namespace=\"http://schemas.datacontract.org/2004/07/ApisulLog.Negocio.Integracao.Modelo.Retorno\"]", [n]))"}));
  // These two parameters get no entry of their own. They are still part of the method signatures,
  // which the checks on smp below confirm.
  for (const QString& c : calls) {
    EXPECT_FALSE(c.contains(R"(, "token", )")) << c.toStdString();
    EXPECT_FALSE(c.contains(R"(, "idSMP", )")) << c.toStdString();
  }

  const soap::TypeInfo& smp = soap::TypeInfoOf<A::ISMP>();
  EXPECT_EQ(smp.guid, "{5B2B023F-CFF0-626F-907F-6461A5C8AB92}");
  // An ASSERT, because methods[4] is read further down and a shorter list must stop the test
  // first.
  ASSERT_EQ(smp.methods.size(), 12u);
  for (const soap::MethodInfo& m : smp.methods) {
    ASSERT_FALSE(m.params.empty());
    EXPECT_EQ(m.params[0].name, "token");
    EXPECT_EQ(m.params[0].type, &soap::XsInt);
  }
  ASSERT_EQ(smp.methods[4].params.size(), 3u);
  EXPECT_EQ(smp.methods[4].params[2].name, "idSMP");
  EXPECT_EQ(smp.methods[4].params[2].type, &soap::XsLong);
  // The interface registers only a pattern; the lookup puts the operation's name in place of
  // %operationName%.
  EXPECT_EQ(unitRegistries().invokable.GetSOAPAction(smp, "InsereSMP"),
            "http://tempuri.org/ISMP/InsereSMP");
}

TEST(ApisulLog, InheritanceChains) {
  const soap::TypeInfo& modelo = soap::TypeInfoOf<A::RetornoModelo2>();
  const soap::TypeInfo& mensagens = soap::TypeInfoOf<A::RetornoMensagemModelo2>();
  EXPECT_EQ(mensagens.base, &modelo);
  EXPECT_EQ(modelo.base, &soap::RemotableInfo);
  // These five results sit two levels above the root: mensagens, then modelo, then RemotableInfo.
  // RetornoBuscaSMP2, checked after the loop, skips the middle level and derives from modelo
  // directly.
  for (const soap::TypeInfo* r :
       {&soap::TypeInfoOf<A::RetornoInsereSMP2>(), &soap::TypeInfoOf<A::RetornoInserePontoSMP2>(),
        &soap::TypeInfoOf<A::RetornoAtualizaPreSMPCarregamento2>(),
        &soap::TypeInfoOf<A::RetornoReprogramaSMP2>(),
        &soap::TypeInfoOf<A::RetornoInserePreSMP2>()})
    EXPECT_EQ(r->base, &mensagens) << r->name;
  EXPECT_EQ(soap::TypeInfoOf<A::RetornoBuscaSMP2>().base, &modelo);
  // props holds only what a class declares itself, so a class that merely inherits has an empty
  // list.
  EXPECT_TRUE(soap::TypeInfoOf<A::RetornoInserePontoSMP2>().props.empty());

  // Every class of the unit that derives from the empty model base.
  const soap::TypeInfo& base = soap::TypeInfoOf<A::BaseModeloIntegracao2>();
  EXPECT_TRUE(base.props.empty());
  QStringList derived;
  // Only direct descendants match. SMPPontoReprogramacaoModeloIntegracao2 is therefore absent from
  // the list, as its base is SMPPontoModeloIntegracao2.
  for (const auto& e : unitRegistries().types.Entries())
    if (e.isClass && e.type->base == &base) derived << e.name;
  // The names come in registration order. The first one, without the final 2, is a separate class
  // registered on top of BaseModeloIntegracao2.
  EXPECT_EQ(derived,
            (QStringList{"BaseModeloIntegracao", "SMPModeloIntegracao2",
                         "ReprogramaSMPModeloIntegracao2", "PreSMPCarregamentoModeloIntegracao2",
                         "SMPPontoCargaModeloIntegracao2", "MotoristaModeloIntegracao2",
                         "RastreadorModeloIntegracao2", "VeiculoModeloIntegracao2",
                         "SMPPontoDocumentoSMPModeloIntegracao2", "SMPPontoModeloIntegracao2",
                         "PreSMPModeloIntegracao2", "PreSMPMotoristaModeloIntegracao2",
                         "PreSMPPontoCargaModeloIntegracao2", "PreSMPVeiculoModeloIntegracao2",
                         "PreSMPRastreadorModeloIntegracao2", "PreSMPPontoModeloIntegracao2"}));
  const soap::TypeInfo& reprogramacao =
      soap::TypeInfoOf<A::SMPPontoReprogramacaoModeloIntegracao2>();
  EXPECT_EQ(reprogramacao.base, &soap::TypeInfoOf<A::SMPPontoModeloIntegracao2>());
  // The 23 inherited properties stay with the base; the derived class adds just StatusPonto.
  EXPECT_EQ(reprogramacao.base->props.size(), 23u);
  ASSERT_EQ(reprogramacao.props.size(), 1u);
  EXPECT_EQ(reprogramacao.props[0].name, "StatusPonto");

  const auto& types = unitRegistries().types;
  // The lookup goes by XML name: RetornoInserePontoSMP and Coordenada lead to the classes whose
  // C++ names end in 2.
  EXPECT_EQ(types.URIToClass(kDc + "ApisulLog.Integracao.Modelo.Retorno", "RetornoInserePontoSMP"),
            &soap::TypeInfoOf<A::RetornoInserePontoSMP2>());
  EXPECT_EQ(types.URIToClass(kDc + "ApisulLog.Integracao.Modelo", "Coordenada"),
            &soap::TypeInfoOf<A::Coordenada2>());
  EXPECT_EQ(
      types.GetExternalPropName(soap::TypeInfoOf<A::PreSMPPontoModeloIntegracao2>(), "Coordenadas"),
      "[ArrayItemName=\"Coordenada\"]");
}

TEST(ApisulLog, PreRequestVehicleAgainstItsTable) {
  const auto& types = unitRegistries().types;
  ExpectNotatedProperties(soap::TypeInfoOf<A::PreSMPVeiculoModeloIntegracao2>(), types,
                          {{"ANTT", "string [on]"},
                           {"Altura", "int [on]"},
                           {"AnoFabricacao", "short [on]"},
                           {"AnoModelo", "short [on]"},
                           {"Autonomo", "boolean [on]"},
                           {"Capacidade", "int [on]"},
                           {"Chassi", "string [on]"},
                           {"Emblemado", "boolean [on]"},
                           {"EmitenteCNPJ", "string [on]"},
                           {"Frota", "string [on]"},
                           {"IdCor", "short [on]"},
                           {"IdPerfil", "short [on]"},
                           {"IdTipoClassificacao", "short [on]"},
                           {"IdTipoCombustivel", "short [on]"},
                           {"IdTipoFaturamento", "unsignedByte [on]"},
                           {"Largura", "int [on]"},
                           {"Marca", "string [on]"},
                           {"Modelo", "string [on]"},
                           {"Observacao", "string [on]"},
                           {"Placa", "string [on]"},
                           {"Profundidade", "int [on]"},
                           {"Renavam", "string [on]"},
                           {"TipoVeiculo", "string [on]"}});
  // The same three values are only optional on the request's vehicle.
  const soap::TypeInfo& veiculo = soap::TypeInfoOf<A::VeiculoModeloIntegracao2>();
  // Guards the indexes 4, 7 and 12 used below. The flags are compared for equality, so any further
  // flag beside flagOptional fails.
  ASSERT_EQ(veiculo.props.size(), 26u);
  for (size_t i : {4u, 7u, 12u}) {
    SCOPED_TRACE(veiculo.props[i].name);
    EXPECT_EQ(veiculo.props[i].flags, soap::flagOptional);
  }
  // Here the flags differ by row: the strings and arrays are [on], while the numbers and the date
  // are [o], except IdRota. An array row also names its item element.
  ExpectNotatedProperties(
      soap::TypeInfoOf<A::SMPModeloIntegracao2>(), types,
      {{"AnoSMP", "short [o]"},
       {"CNPJDavodeduri", "string [on]"},
       {"CNPJTransportadora", "string [on]"},
       {"DataInicioViagem", "dateTime [o]"},
       {"DocumentoControle", "string [on]"},
       {"IdEmitenteDavodeduri", "int [o]"},
       {"IdEmitenteTransportadora", "int [o]"},
       {"IdRota", "int [on]"},
       {"IdSMP", "long [o]"},
       {"IdTipoOperacao", "short [o]"},
       {"Manifesto", "string [on]"},
       {"Motoristas",
        R"(ArrayOfMotoristaModeloIntegracao [on], items "MotoristaModeloIntegracao")"},
       {"NomeRota", "string [on]"},
       {"NomeSolicitante", "string [on]"},
       {"NumeroSMP", "int [o]"},
       {"Observacao", "string [on]"},
       {"Pontos", R"(ArrayOfSMPPontoModeloIntegracao [on], items "SMPPontoModeloIntegracao")"},
       {"Rastreadores",
        R"(ArrayOfRastreadorModeloIntegracao [on], items "RastreadorModeloIntegracao")"},
       {"Status", "string [on]"},
       {"Veiculos", R"(ArrayOfVeiculoModeloIntegracao [on], items "VeiculoModeloIntegracao")"}});
}

TEST(ApisulLog, DerivedResultsFreeTheirOwnObjectsThenTheBaseMessages) {
  {
    DestroyLog log;
    auto* result = new A::RetornoBuscaSMP2;
    auto* smp = new A::SMPModeloIntegracao2;
    auto* motorista = new A::MotoristaModeloIntegracao2;
    auto* veiculo = new A::VeiculoModeloIntegracao2;
    auto* rastreador = new A::RastreadorModeloIntegracao2;
    auto* inicio = new TXSDateTime;
    auto* erro = new A::RetornoMensagem2;
    // The setters hand over ownership: from here on the tree is released only through the delete
    // of result, and deleting a part separately would free it twice.
    veiculo->SetRastreadores(A::ArrayOfRastreadorModeloIntegracao{rastreador});
    smp->SetDataInicioViagem(inicio);
    smp->SetVeiculos(A::ArrayOfVeiculoModeloIntegracao{veiculo});
    smp->SetMotoristas(A::ArrayOfMotoristaModeloIntegracao{motorista});
    result->SetMensagensErro(A::ArrayOfRetornoMensagem{erro});
    result->SetSMP(smp);
    delete result;
    // An owner is logged after its contents: rastreador before veiculo, and both before smp. The
    // result's own smp goes before the inherited erro. The pointers serve only as addresses here,
    // since the objects are gone.
    EXPECT_EQ(log.order, (std::vector<const void*>{motorista, rastreador, veiculo, inicio, smp,
                                                   erro, result}));
  }
  {
    // A new scope gives this case a fresh log, without the entries of the first tree.
    DestroyLog log;
    auto* result = new A::RetornoInsereSMP;  // the element class
    auto* erro = new A::RetornoMensagem2;
    auto* aviso = new A::RetornoMensagem2;
    auto* sucessoA = new A::RetornoMensagem2;
    auto* sucessoB = new A::RetornoMensagem2;
    result->SetMensagensErro(A::ArrayOfRetornoMensagem{erro});
    result->SetMensagensSucesso(A::ArrayOfRetornoMensagem{sucessoA, sucessoB});
    result->SetMensagensAviso(A::ArrayOfRetornoMensagem{aviso});
    // Bit 40 lies beyond 32 bits, so a narrower field would lose the value. The 1 is widened
    // before the shift because shifting a 32-bit int that far is undefined.
    result->SetIdSMP(int64_t(1) << 40);
    EXPECT_EQ(result->IdSMP(), int64_t(1) << 40);
    delete result;
    // The elements of one array go in list order, sucessoA before sucessoB. The warning and
    // success messages of the middle class precede the error message of its base, and the result
    // itself comes last.
    EXPECT_EQ(log.order, (std::vector<const void*>{aviso, sucessoA, sucessoB, erro, result}));
  }
}

}  // namespace
