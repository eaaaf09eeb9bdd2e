/*
 * Checks the registrations of one large unit, the lookups they make possible and the ownership
 * rules of its classes. The journal test fixes counts and order of the calls; the binding, dataset
 * and table tests query registries obtained through unitRegistries. Order matters because several
 * pairs of C++ types share one XML name, and a lookup by that name has a single answer. The
 * remaining checks build object graphs, delete the root and compare the destruction order recorded
 * by DestroyLog.
 */
#include "DestroyLog.h"
#include "ExpectPropertyTable.h"
#include "UnitCalls.h"
#include "WSIntegracaoRavex.h"

#include <gtest/gtest.h>

#include <QMap>

namespace {

namespace R = WSIntegracaoRavex;
const QString kSivira = "http://www.ravex.com.br/sivirafull/Service.asmx";

// A property without o has no stored predicate.
template <class T>
concept HasSchemaSpecified = requires(T d) {
  // Only has to compile, it is never run: the concept is false for a class that lacks this member.
  d.schema_Specified();
};

// Handed out as const, so tests can query the registries but not register anything through this
// reference.
const soap::Registries& unitRegistries() {
  return UnitAlone(R::unitDescriptor);
}

TEST(WSIntegracaoRavex, JournalPerKindAndOrder) {
  const QStringList calls = UnitCalls(R::unitDescriptor);
  // The total is the sum of the kinds below: 3 + 3 + 1 + 35 + 16 + 6 = 64.
  ASSERT_EQ(calls.size(), 64);
  // Whole maps are compared, so a kind not listed here fails too. The unit thus makes no
  // RegisterMethodInfo or RegisterParamInfo call.
  EXPECT_EQ(countByKind(calls), (QMap<QString, int>{{"RegisterInterface", 3},
                                                    {"RegisterDefaultSOAPAction", 3},
                                                    {"RegisterInvokeOptions", 1},
                                                    {"RegisterXSClass", 35},
                                                    {"RegisterXSInfo", 16},
                                                    {"RegisterExternalPropName", 6}}));
  const QString ns = "\"" + kSivira + "\"";
  // The interface calls fill the first seven places. The two HTTP bindings register a default
  // action although its text is empty, which still counts as a call, and they have no invoke
  // options.
  EXPECT_EQ(
      calls.mid(0, 7),
      (QStringList{
          "RegisterInterface(SiviraFullWebServiceSoap, " + ns + ", \"utf-8\", \"\", \"\")",
          "RegisterDefaultSOAPAction(SiviraFullWebServiceSoap, \"" + kSivira +
              "/%operationName%\")",
          "RegisterInvokeOptions(SiviraFullWebServiceSoap, ioDocument)",
          "RegisterInterface(SiviraFullWebServiceHttpGet, " + ns + ", \"utf-8\", \"\", \"\")",
          R"(RegisterDefaultSOAPAction(SiviraFullWebServiceHttpGet, ""))",
          "RegisterInterface(SiviraFullWebServiceHttpPost, " + ns + ", \"utf-8\", \"\", \"\")",
          R"(RegisterDefaultSOAPAction(SiviraFullWebServiceHttpPost, ""))"}));

  // Starts after the seven interface calls and splits the other 57 into 51 type registrations and
  // 6 item names.
  QStringList types, itemNames;
  for (int i = 7; i < calls.size(); ++i) {
    const QString& c = calls[i];
    if (c.startsWith("RegisterExternalPropName")) {
      // Protects types.back() from an empty list, which would happen if an item name came before
      // the first type.
      ASSERT_FALSE(types.isEmpty());
      // An item name must directly follow the registration of the class that has the property.
      EXPECT_EQ(typeOf(c), types.back());
      // Builds class.property=item. The first section takes the text between the first two plain
      // quotes, the second the text between the first two escaped quotes, so destinatarios with
      // [ArrayItemName=\"DestinatarioProgramacao\"] becomes
      // programacao.destinatarios=DestinatarioProgramacao.
      itemNames << typeOf(c) + "." + c.section('"', 1, 1) + "=" + c.section("\\\"", 1, 1);
    } else {
      EXPECT_TRUE(c.contains(ns)) << c.toStdString();
      types << typeOf(c);
    }
  }
  ASSERT_EQ(types.size(), 51);
  EXPECT_EQ(types.mid(0, 3),
            (QStringList{"sgrRetornaReservasClienteResult2", "ReturnDataset", "ReturnDataset2"}));
  EXPECT_EQ(types.back(), "Produto");
  // The numbered array of each pair comes first.
  for (const char* pair : {"ArrayOfAnomalia", "ArrayOfNotaEntregue", "ArrayOfRetornoDevolucao"}) {
    const QString name = QString::fromUtf8(pair);
    // If the numbered name were missing, indexOf would return -1 and the sum below would be 0, a
    // valid position, so presence is checked first.
    ASSERT_TRUE(types.contains(name + "2")) << pair;
    // The two must be neighbours. Being first matters for lookups: the dataset test expects the
    // shared XML name ArrayOfAnomalia to lead to ArrayOfAnomalia2.
    EXPECT_EQ(types.indexOf(name + "2") + 1, types.indexOf(name)) << pair;
  }
  EXPECT_EQ(itemNames, (QStringList{"sgrRetornaReservasCliente.Table=Table1",
                                    "programacao.destinatarios=DestinatarioProgramacao",
                                    "Anomalia.ItensDevolvidos=ItemAnomalia",
                                    "RoteiroViagem.Coordenadas=CoordenadaRoteiro",
                                    "ViagemPlanejada.Entregas=EntregaPlanejada",
                                    "RetornoDevolucao.ItensDevolvidos=ItemDevolucao"}));
  // Three array properties name no items.
  const auto& reg = unitRegistries().types;
  EXPECT_TRUE(reg.GetExternalPropName(soap::TypeInfoOf<R::Viagem>(), "Entregas").isEmpty());
  EXPECT_TRUE(reg.GetExternalPropName(soap::TypeInfoOf<R::Entrega>(), "NotasFiscais").isEmpty());
  EXPECT_TRUE(reg.GetExternalPropName(soap::TypeInfoOf<R::NotaFiscal>(), "Itens").isEmpty());
}

TEST(WSIntegracaoRavex, ThreeBindingsWithTheirResults) {
  const soap::TypeInfo& soapIntf = soap::TypeInfoOf<R::SiviraFullWebServiceSoap>();
  const soap::TypeInfo& get = soap::TypeInfoOf<R::SiviraFullWebServiceHttpGet>();
  const soap::TypeInfo& post = soap::TypeInfoOf<R::SiviraFullWebServiceHttpPost>();
  ASSERT_EQ(soapIntf.methods.size(), 27u);
  ASSERT_EQ(get.methods.size(), 11u);
  ASSERT_EQ(post.methods.size(), 11u);
  EXPECT_EQ(soapIntf.guid, "{E24CA0A5-92F0-51BF-1AA6-0E95E3A55D99}");
  EXPECT_EQ(get.guid, "{B967EE7D-5068-8102-A688-E873E4CF59D9}");
  EXPECT_EQ(post.guid, "{6C49A10C-1583-6431-6EDC-3E776CC236E0}");

  // The SOAP binding answers with type classes and numbered arrays, the HTTP ones with the
  // element classes and the unnumbered arrays: one XML name per pair.
  struct Pair {
    const char* op;
    const soap::TypeInfo* soapResult;
    const soap::TypeInfo* httpResult;
  };
  const Pair pairs[] = {
      {"Autenticar", &soap::TypeInfoOf<R::Retorno2>(), &soap::TypeInfoOf<R::Retorno>()},
      {"RetornarStatusVeiculo", &soap::TypeInfoOf<R::StatusVeiculo2>(),
       &soap::TypeInfoOf<R::StatusVeiculo>()},
      {"sgrCancelaProgramacao", &soap::TypeInfoOf<R::sgrCancelaProgramacaoResult2>(),
       &soap::TypeInfoOf<R::sgrCancelaProgramacaoResult>()},
      {"sgrRetornaReservasCliente", &soap::TypeInfoOf<R::sgrRetornaReservasClienteResult2>(),
       &soap::TypeInfoOf<R::sgrRetornaReservasClienteResult>()},
      {"RetornarViagemDevolucao", &soap::TypeInfoOf<R::ArrayOfRetornoDevolucao2>(),
       &soap::TypeInfoOf<R::ArrayOfRetornoDevolucao>()},
      {"RetornarAnomalias", &soap::TypeInfoOf<R::ArrayOfAnomalia2>(),
       &soap::TypeInfoOf<R::ArrayOfAnomalia>()},
      {"RetornarNFsEntregues", &soap::TypeInfoOf<R::ArrayOfNotaEntregue2>(),
       &soap::TypeInfoOf<R::ArrayOfNotaEntregue>()},
      {"GravarLog", nullptr, nullptr},
  };
  // Searches by name because the SOAP interface has 27 operations and the HTTP ones 11, so
  // positions need not agree. The result points into the type information and is null when no
  // operation matches.
  auto method = [](const soap::TypeInfo& intf, const char* name) -> const soap::MethodInfo* {
    for (const soap::MethodInfo& m : intf.methods)
      if (m.name == name) return &m;
    return nullptr;
  };
  const auto& types = unitRegistries().types;
  for (const Pair& p : pairs) {
    SCOPED_TRACE(p.op);
    const soap::MethodInfo* s = method(soapIntf, p.op);
    const soap::MethodInfo* g = method(get, p.op);
    const soap::MethodInfo* h = method(post, p.op);
    // A misspelt or removed operation ends the test here, before the null pointer would be used.
    ASSERT_TRUE(s && g && h);
    EXPECT_EQ(s->result, p.soapResult);
    EXPECT_EQ(g->result, p.httpResult);
    EXPECT_EQ(h->result, p.httpResult);
    // GravarLog returns nothing in the three bindings. That has just been compared, and there is
    // no type to look up.
    if (!p.soapResult) continue;
    QString uriS, nameS, uriH, nameH;
    // Classes and other types such as arrays are found through different registry calls. The kind
    // is taken from the SOAP result and decides the lookup for both members of the pair.
    if (p.soapResult->kind == soap::TypeKind::Class) {
      ASSERT_TRUE(types.ClassToURI(*p.soapResult, uriS, nameS));
      ASSERT_TRUE(types.ClassToURI(*p.httpResult, uriH, nameH));
    } else {
      ASSERT_TRUE(types.TypeInfoToXSD(*p.soapResult, uriS, nameS));
      ASSERT_TRUE(types.TypeInfoToXSD(*p.httpResult, uriH, nameH));
    }
    // Different C++ types must give the same XML name: Retorno2 and Retorno are both Retorno on
    // the wire.
    EXPECT_EQ(nameS, nameH);
    EXPECT_EQ(uriS, kSivira);
  }
  // HTTP bindings pass every parameter as a string; the SOAP one keeps ints, booleans, dates.
  for (const soap::TypeInfo* intf : {&get, &post}) {
    for (const soap::MethodInfo& m : intf->methods) {
      // Holds for the eleven operations of both HTTP bindings: the credentials come first, in this
      // order.
      EXPECT_EQ(m.params[0].name, "Login");
      EXPECT_EQ(m.params[1].name, "Senha");
      for (const soap::ParamInfo& p : m.params)
        EXPECT_EQ(p.type, &soap::XsString) << m.name << "." << p.name;
    }
  }
  const soap::MethodInfo* reservas = method(soapIntf, "sgrRetornaReservasCliente");
  // The operation that takes only strings over HTTP has typed parameters here, so the two
  // declarations cannot be swapped for each other.
  EXPECT_EQ(reservas->params[3].type, &soap::XsInt);
  EXPECT_EQ(reservas->params[4].type, &soap::XsDateTime);
  EXPECT_EQ(method(soapIntf, "RetornarAnomalias")->params[3].type, &soap::XsBoolean);
  EXPECT_EQ(method(soapIntf, "ImportarGerente")->params[2].type, &soap::TypeInfoOf<R::Pessoa>());

  const auto& inv = unitRegistries().invokable;
  // The default action is the namespace, a slash and the placeholder, so the operation name ends
  // up as the last path segment.
  EXPECT_EQ(inv.GetSOAPAction(soapIntf, "Autenticar"), kSivira + "/Autenticar");
  EXPECT_EQ(inv.GetSOAPAction(get, "Autenticar"), "");
  EXPECT_TRUE(inv.GetInvokeOptions(soapIntf) & ioDocument);
  EXPECT_FALSE(inv.GetInvokeOptions(get) & ioDocument);
  EXPECT_FALSE(inv.GetInvokeOptions(post) & ioDocument);
  // No method info is registered for this unit, so the name is the registry's default and not one
  // read from options.
  EXPECT_EQ(inv.GetReturnName(soapIntf, "Autenticar"), "return");
}

TEST(WSIntegracaoRavex, TwoDatasetsOneXmlNameAndTheirSchema) {
  const auto& types = unitRegistries().types;
  // ReturnDataset precedes ReturnDataset2 in the registration order, so here the unnumbered class
  // answers for the name. For Retorno and ArrayOfAnomalia below it is the numbered type.
  EXPECT_EQ(types.URIToClass(kSivira, "ReturnDataset"), &soap::TypeInfoOf<R::ReturnDataset>());
  // The second dataset derives directly from the remotable base and not from the first, so neither
  // can stand in for the other.
  EXPECT_EQ(soap::TypeInfoOf<R::ReturnDataset2>().base, &soap::RemotableInfo);
  EXPECT_EQ(types.URIToClass(kSivira, "Retorno"), &soap::TypeInfoOf<R::Retorno2>());
  EXPECT_EQ(types.XSDToTypeInfo(kSivira, "ArrayOfAnomalia"),
            &soap::TypeInfoOf<R::ArrayOfAnomalia2>());
  for (const soap::TypeInfo* dataset :
       {&soap::TypeInfoOf<R::ReturnDataset>(), &soap::TypeInfoOf<R::ReturnDataset2>()}) {
    ExpectNotatedProperties(*dataset, types, {{"schema", "IXMLDocument [r]"}});
    EXPECT_EQ(dataset->props[0].type, &soap::XsXMLDocument);
  }
  // Checked at compile time: if schema gained a stored predicate, the test would no longer build.
  static_assert(!HasSchemaSpecified<R::ReturnDataset>);

  // The schema is a counted reference: the holder releases its share and frees nothing.
  DestroyLog log;
  IXMLDocument schema = IXMLDocument::FromXML("<xs:schema/>");
  auto* dataset = new R::ReturnDataset;
  auto* result = new R::sgrAdicionarProgramacaoResult;
  // The count goes from 1, held by the local variable, to 2. Passing the dataset on to result in
  // the next step leaves it at 2, since only the dataset's owner changes.
  dataset->Setschema(schema);
  result->SetReturnDataset(dataset);
  EXPECT_EQ(schema.RefCount(), 2);
  delete result;
  // Deleting result frees the dataset it owns first. The document does not appear in the log,
  // because the dataset only gives up its reference.
  EXPECT_EQ(log.order, (std::vector<const void*>{dataset, result}));
  EXPECT_EQ(schema.RefCount(), 1);
  // The local reference keeps the document alive, so its text can still be read after both owners
  // are gone.
  EXPECT_EQ(schema.XML(), "<xs:schema/>");
}

TEST(WSIntegracaoRavex, TablesKeepTheirSpellingsAndFlags) {
  const auto& types = unitRegistries().types;
  // The twenty string columns carry o while the four dateTime columns carry no flag. The control
  // numbers run from 1 to 4 and then 6, and the table expects exactly that.
  ExpectNotatedProperties(soap::TypeInfoOf<R::Table1>(), types,
                          {{"CDMONIT", "string [o]"},
                           {"CDPROGRAMACAO", "string [o]"},
                           {"NRPLACA", "string [o]"},
                           {"CARRETA1", "string [o]"},
                           {"NRCPFMOT", "string [o]"},
                           {"DSMOT", "string [o]"},
                           {"FLSITUACAO", "string [o]"},
                           {"DSFLSITUACAO", "string [o]"},
                           {"CDCIDORIG", "string [o]"},
                           {"DSNOMECIDORIG", "string [o]"},
                           {"CDCIDDEST", "string [o]"},
                           {"DSNOMECIDDEST", "string [o]"},
                           {"NRCONTROLEPROGRAMACAO1", "string [o]"},
                           {"NRCONTROLEPROGRAMACAO2", "string [o]"},
                           {"NRCONTROLEPROGRAMACAO3", "string [o]"},
                           {"NRCONTROLEPROGRAMACAO4", "string [o]"},
                           {"NRCONTROLEPROGRAMACAO6", "string [o]"},
                           {"DTINCL", "dateTime"},
                           {"CARACTERISTICAVEICULO", "string [o]"},
                           {"DSNOMEDESTINATARIO", "string [o]"},
                           {"DTPREVORIG", "dateTime"},
                           {"DTPREVCHEGADA", "dateTime"},
                           {"DTULTPOS", "dateTime"},
                           {"PROGRAMADORINCLUSAO", "string [o]"}});
  // Property names are compared letter by letter, so Orderm here and CubagemDevolida in the next
  // table must stay as spelt. Correcting one in the class alone fails the test.
  ExpectNotatedProperties(soap::TypeInfoOf<R::CoordenadaRoteiro>(), types,
                          {{"Latitude", "decimal"}, {"Longitude", "decimal"}, {"Orderm", "int"}});
  // The decimals are marked n here but not in Indicadores below, so the two tables also fix which
  // amounts may be nil.
  ExpectNotatedProperties(soap::TypeInfoOf<R::ItemDevolucao>(), types,
                          {{"Codigo", "string [o]"},
                           {"QtdeDevolvida", "decimal [n]"},
                           {"ValorDevolvido", "decimal [n]"},
                           {"PesoBrutoDevolvido", "decimal [n]"},
                           {"PesoLiquidoDevolvido", "decimal [n]"},
                           {"CubagemDevolida", "decimal [n]"},
                           {"NFDevolucao", "string [o]"},
                           {"SerieNFDevolucao", "string [o]"}});
  ExpectNotatedProperties(soap::TypeInfoOf<R::Indicadores>(), types,
                          {{"TripId", "int"},
                           {"EfetividadeNF", "decimal"},
                           {"Devolucao", "decimal"},
                           {"Reentrega", "decimal"},
                           {"ViagensAprovadasFrio", "decimal"},
                           {"Homologacao", "decimal"},
                           {"Largada", "decimal"},
                           {"Motivo", "string [o]"}});
  EXPECT_EQ(soap::TypeInfoOf<R::Viagem>().props.size(), 32u);
  // These two leading properties use types narrower than int, which a table of names alone would
  // not show.
  EXPECT_EQ(soap::TypeInfoOf<R::Item>().props[0].type, &soap::XsUnsignedByte);
  EXPECT_EQ(soap::TypeInfoOf<R::Entrega>().props[0].type, &soap::XsShort);
}

// Builds a four-level tree and deletes only the root. The objects all exist before the delete, so
// no address is reused and the log identifies each one.
TEST(WSIntegracaoRavex, DestroyingATripFreesDeliveriesInvoicesAndItemsFirst) {
  DestroyLog log;
  auto* viagem = new R::Viagem;
  auto* entrega = new R::Entrega;
  auto* nota = new R::NotaFiscal;
  auto* item = new R::Item;
  auto* validade = new TXSDateTime;
  auto* quantidade = new TXSDecimal("3");
  auto* pesoNota = new TXSDecimal("1.5");
  auto* inicioEntrega = new TXSDateTime;
  auto* inicio = new TXSDateTime;
  auto* peso = new TXSDecimal("10");
  item->SetValidoAte(validade);  // a nillable value without o: a plain setter
  item->SetQuantidade(quantidade);
  // Ownership passes with the array: nota frees item, entrega frees nota and viagem frees entrega,
  // so the test deletes none of them.
  nota->SetItens(R::ArrayOfItem{item});
  nota->SetPeso(pesoNota);
  entrega->SetNotasFiscais(R::ArrayOfNotaFiscal{nota});
  entrega->SetEstimativaInicio(inicioEntrega);
  viagem->SetPeso(peso);
  viagem->SetEstimativaInicio(inicio);
  viagem->SetEntregas(R::ArrayOfEntrega{entrega});
  delete viagem;
  // At each level the array elements go before the owner's single values, and the owner goes last.
  // The order is not that of the setter calls: Entregas was set last on viagem but is freed first,
  // and quantidade goes before validade although it was set after it.
  EXPECT_EQ(log.order, (std::vector<const void*>{quantidade, validade, item, pesoNota, nota,
                                                 inicioEntrega, entrega, inicio, peso, viagem}));
}

}  // namespace
