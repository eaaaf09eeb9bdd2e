/*
 * Checks the generated tables behind unitDescriptor and the classes built from them. Some tests
 * read the static type information directly, others run the registration into fresh registries and
 * compare the resulting journal text or lookups, so a slip in either the tables or the
 * registration code shows up. Most figures are totals over the whole service, which means that
 * adding or removing one type, property or parameter moves several of them together. The last
 * tests work on live objects: they hand heap objects to setters, delete the holder and compare the
 * logged addresses with the expected order, then check when the Specified flags turn on.
 */
#include "DestroyLog.h"
#include "UnitCalls.h"
#include "WSCargas.h"
#include "soap/Flags.h"

#include <gtest/gtest.h>

#include <QMap>

#include <map>
#include <type_traits>
#include <vector>

using namespace WSCargas;

namespace {

// Builds a data contract namespace from its dotted tail, so the expected values below can be
// written as dc("RUZ.WebService") and still be compared as full URIs.
QString dc(const QString& ns) {
  return "http://schemas.datacontract.org/2004/07/" + ns;
}

// The length is passed explicitly because a string_view need not end in a null character. The
// bytes are read as UTF-8, which matters for names with letters outside ASCII.
QString text(std::string_view s) {
  return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Tells whether a property of this type is held as a pointer to a heap object. Date-times and
// decimals count although their kind is not Class, because TXSDateTime and TXSDecimal values are
// held by pointer too. The built-in descriptors are compared by address, so this relies on there
// being one shared descriptor per type.
bool isObject(const soap::TypeInfo* t) {
  return t->kind == soap::TypeKind::Class || t == &soap::XsDateTime || t == &soap::XsDecimal;
}

// The kind is tested first, so element is read only for arrays. Arrays of strings, numbers or
// enumeration values give false.
bool isObjectArray(const soap::TypeInfo* t) {
  return t->kind == soap::TypeKind::Array && isObject(t->element);
}

// Classes come in pairs: a type class that derives straight from the remotable base, and an
// element class that derives from its type class. Looking at the direct base is therefore enough
// to tell them apart.
bool isTypeClass(const services::TypeDesc& t) {
  return t.info->kind == soap::TypeKind::Class && t.info->base == &soap::RemotableInfo;
}

// Checks the same totals from two sides, first in the journal of the registration calls and then
// in the tables. The figures tie together: the 180 RegisterXSInfo calls are the 91 enumerations
// plus the 89 arrays, and the 468 RegisterXSClass calls are 234 type classes plus 234 element
// classes.
TEST(CargoIntegration, JournalPerKind) {
  const QStringList calls = UnitCalls(unitDescriptor);
  ASSERT_EQ(calls.size(), 1056);
  QMap<QString, int> perOperation;
  for (const QString& c : calls)
    ++perOperation[c.left(c.indexOf('('))];
  const QMap<QString, int> expected{
      {"RegisterInterface", 1},    {"RegisterDefaultSOAPAction", 1},  {"RegisterInvokeOptions", 1},
      {"RegisterMethodInfo", 101}, {"RegisterParamInfo", 187},        {"RegisterXSInfo", 180},
      {"RegisterXSClass", 468},    {"RegisterExternalPropName", 117},
  };
  // Comparing whole maps also catches an operation that is not expected at all. The eight counts
  // add up to the 1056 calls asserted above.
  EXPECT_EQ(perOperation, expected);

  std::map<soap::TypeKind, int> kinds;
  int typeClasses = 0, values = 0, properties = 0, optional = 0;
  for (const services::TypeDesc& t : unitDescriptor.types) {
    ++kinds[t.info->kind];
    typeClasses += isTypeClass(t);
    values += int(t.info->values.size());
    properties += int(t.info->props.size());
    for (const soap::PropInfo& p : t.info->props)
      optional += (p.flags & soap::flagOptional) != 0;
  }
  EXPECT_EQ(kinds[soap::TypeKind::Enumeration], 91);
  EXPECT_EQ(kinds[soap::TypeKind::Array], 89);
  EXPECT_EQ(kinds[soap::TypeKind::Class], 468);
  EXPECT_EQ(typeClasses, 234);
  EXPECT_EQ(values, 676);
  EXPECT_EQ(optional, 2147);
  // With 2147 optional properties, this puts the total at 2203, which is also the sum of the
  // properties column in JournalPerGroupOfTypes. A change to one figure needs the other changed as
  // well.
  EXPECT_EQ(properties - optional, 56);  // the booking family, 25 of them with no flag word

  const soap::TypeInfo& cargas = soap::TypeInfoOf<ICargas>();
  ASSERT_EQ(cargas.methods.size(), 101u);
  size_t params = 0;
  for (const soap::MethodInfo& m : cargas.methods)
    params += m.params.size();
  // The 157 parameters do not match the 187 RegisterParamInfo calls, and should not. Results get
  // an entry of their own, while a parameter with nothing special to record gets none.
  EXPECT_EQ(params, 157u);
  EXPECT_EQ(cargas.guid, "{84AE44A1-D31A-3469-0250-07F89224BC94}");
}

TEST(CargoIntegration, InterfaceOperationsAndParameterEntries) {
  const QStringList calls = UnitCalls(unitDescriptor);
  // The backslashes are part of the expected text: the journal escapes quotes that stand inside a
  // quoted argument. The raw string keeps them as typed.
  const QString ruz = R"(\"http://schemas.datacontract.org/2004/07/RUZ.WebService\")";
  // An operation's result is registered like a parameter whose name is the operation name plus
  // "Result", so it appears among the RegisterParamInfo entries, after those of the real
  // parameters.
  auto result = [&](const QString& op) {
    return "RegisterParamInfo(ICargas, \"" + op + "\", \"" + op +
           "Result\", \"\", \"[Namespace=" + ruz + "]\", [n])";
  };
  auto method = [](const QString& op) {
    return "RegisterMethodInfo(ICargas, \"" + op + "\", \"\", \"[ReturnName=\\\"" + op +
           "Result\\\"]\", [on])";
  };
  // Fixes the start of the journal: the interface comes first, then its default action and invoke
  // options, and only then the methods, each followed by its parameter entries.
  EXPECT_EQ(
      calls.mid(0, 6),
      (QStringList{
          R"(RegisterInterface(ICargas, "http://tempuri.org/", "utf-8", "", ""))",
          R"(RegisterDefaultSOAPAction(ICargas, "http://tempuri.org/ICargas/%operationName%"))",
          "RegisterInvokeOptions(ICargas, ioDocument)", method("GerarEncaixeRetira"),
          "RegisterParamInfo(ICargas, \"GerarEncaixeRetira\", \"carregamentoIntegracao\", "
          "\"\", \"[Namespace=\\\"" +
              dc("Dominio.ObjetosDeValor.WebService.Carregamento.EncaixeRetira") + "\\\"]\", [n])",
          result("GerarEncaixeRetira")}));

  // The entries of each operation, between its method entry and the next one.
  auto entriesOf = [&](const QString& op) {
    // The whole entry is compared, not a prefix, so BuscarCargasPorTransportador is not mistaken
    // for BuscarCargasPorTransportadorV2. If the entry is missing, indexOf gives -1 and the loop
    // starts at entry 0, a RegisterInterface call, which ends it at once. The empty list then
    // fails the comparison.
    const qsizetype from = calls.indexOf(method(op));
    QStringList out;
    for (qsizetype i = from + 1; i < calls.size() && !calls[i].startsWith("RegisterMethodInfo") &&
                                 calls[i].startsWith("RegisterParamInfo");
         ++i)
      out << calls[i];
    return out;
  };
  const QString prefix = "RegisterParamInfo(ICargas, ";
  const QString arrays = R"(\"http://schemas.microsoft.com/2003/10/Serialization/Arrays\")";
  struct Case {
    QString op;
    QStringList entries;
  };
  // Chosen to cover the different shapes an entry can take: operations with only a result entry,
  // plain nillable parameters, an enumeration parameter with an empty flag list, and an array
  // parameter that names its items. AverbarCarga has at least six parameters but only three
  // parameter entries, which shows that unremarkable ones are left out.
  const Case cases[] = {
      {"BuscarCargasPorTransportador", {result("BuscarCargasPorTransportador")}},
      {"BuscarCargaPedidoDestinado", {result("BuscarCargaPedidoDestinado")}},
      {"InformarSeparacaoMercadoria", {result("InformarSeparacaoMercadoria")}},
      {"CriarFaixaTemperatura",
       {prefix + R"("CriarFaixaTemperatura", "codigoIntegracao", "", "", [n]))",
        prefix + R"("CriarFaixaTemperatura", "descricao", "", "", [n]))",
        result("CriarFaixaTemperatura")}},
      {"AtualizarFaixaTemperatura",
       {prefix + R"("AtualizarFaixaTemperatura", "codigoIntegracao", "", "", [n]))",
        prefix + R"("AtualizarFaixaTemperatura", "descricao", "", "", [n]))",
        prefix + R"("AtualizarFaixaTemperatura", "faixaInicial", "", "", [n]))",
        prefix + R"("AtualizarFaixaTemperatura", "faixaFinal", "", "", [n]))",
        result("AtualizarFaixaTemperatura")}},
      {"BuscarCargasPorTransportadorV2",
       {prefix +
            R"("BuscarCargasPorTransportadorV2", "naoRetornarCargasComplementares", "", "", [n]))",
        result("BuscarCargasPorTransportadorV2")}},
      {"AverbarCarga",
       {prefix + R"("AverbarCarga", "numeroBooking", "", "", [n]))",
        prefix + R"("AverbarCarga", "numeroOrgemServico", "", "", [n]))",
        prefix + "\"AverbarCarga\", \"forma\", \"\", \"[Namespace=\\\"" +
            dc("Dominio.Enumeradores") + "\\\"]\", [])",
        result("AverbarCarga")}},
      {"AgruparCargas",
       {prefix + "\"AgruparCargas\", \"ProtocoloCargas\", \"\", \"[Namespace=" + arrays +
            ", ArrayItemName=\\\"int\\\"]\", [n])",
        result("AgruparCargas")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op.toStdString());
    EXPECT_EQ(entriesOf(c.op), c.entries);
  }

  // From here the lookups are tested instead of the journal, so the unit has to be registered into
  // a real set of registries first.
  soap::Registries r;
  services::InitializeUnit(unitDescriptor, r);
  const soap::TypeInfo& cargas = soap::TypeInfoOf<ICargas>();
  // The action is not stored per operation. It comes from the default pattern registered for the
  // interface, with %operationName% replaced by the method's name, so the name has to match letter
  // for letter.
  EXPECT_EQ(r.invokable.GetSOAPAction(cargas, "AtualizarPLPeObejtoPostalCorreios"),
            "http://tempuri.org/ICargas/AtualizarPLPeObejtoPostalCorreios");
  // This value comes from the ReturnName attribute in the method's own entry.
  EXPECT_EQ(r.invokable.GetReturnName(cargas, "InformarSinitroAvariaCarga"),
            "InformarSinitroAvariaCargaResult");
  EXPECT_TRUE(r.invokable.GetInvokeOptions(cargas) & ioDocument);
  // The index counts from zero in declaration order, so inserting a method before this one shifts
  // it. Index 100 below is the last of the 101 methods.
  EXPECT_EQ(cargas.methods[48].name, "AverbarCarga");
  EXPECT_EQ(cargas.methods[48].params[4].name, "numeroOrgemServico");
  EXPECT_EQ(cargas.methods[48].params[5].type, &soap::TypeInfoOf<FormaAverbacaoCTE>());
  EXPECT_EQ(cargas.methods[100].result, &soap::TypeInfoOf<RetornoOfboolean2>());
}

// One block per group of data types, each with the counts its tables give.
TEST(CargoIntegration, JournalPerGroupOfTypes) {
  // The counts come from different places: classes and propertyEntries are counted in the journal
  // of a block, while arrays, enumerations and properties are counted in its slice of the type
  // table.
  struct Case {
    const char* block;
    int classes, arrays, enumerations, propertyEntries, properties;
  };
  const Case cases[] = {
      {"RegisterWebServiceCargoBookings", 40, 0, 0, 1, 123},
      {"RegisterWebServiceCargoLoadsAndOrders", 38, 11, 0, 14, 189},
      {"RegisterCargoIntegrationRecord", 2, 1, 0, 11, 269},
      {"RegisterShipperCargo", 52, 14, 0, 11, 142},
      {"RegisterShipperOrdersAndFreight", 32, 6, 0, 7, 137},
      {"RegisterFleetAndPeople", 28, 3, 0, 6, 173},
      {"RegisterMultimodalTransport", 16, 3, 0, 1, 94},
      {"RegisterCTeDocuments", 32, 10, 0, 11, 167},
      {"RegisterCTeTransportModes", 28, 7, 0, 8, 82},
      {"RegisterCargoDocumentsCTe", 10, 5, 0, 8, 158},
      {"RegisterFiscalPlacesAndAccounts", 36, 4, 0, 0, 100},
      {"RegisterNFeCommonAndWebServiceValues", 30, 7, 0, 5, 241},
      {"RegisterCancellationGroupingAndYard", 48, 17, 0, 15, 165},
      {"RegisterDomainAndShipperEnumerationsAToS", 0, 1, 52, 0, 0},
      {"RegisterShipperEnumerationsTToV", 0, 0, 39, 0, 0},
      {"RegisterResultWrappersAndPages", 76, 0, 0, 19, 163},
  };
  ASSERT_EQ(unitDescriptor.blocks.size(), std::size(cases));
  // Running total of the types seen so far. Each block has to start exactly where the one before
  // it ended: if the first covers 40 types, the second must start at index 40. Together with the
  // final check against the table size, this proves that the blocks leave no gap, do not overlap
  // and miss no type.
  size_t covered = 0;
  for (size_t b = 0; b < std::size(cases); ++b) {
    const Case& c = cases[b];
    const services::BlockDesc& block = unitDescriptor.blocks[b];
    SCOPED_TRACE(c.block);
    EXPECT_EQ(block.name, c.block);
    EXPECT_EQ(block.first, covered);
    covered += block.count;
    // New registries for each block keep the journal down to that block's own calls. With one
    // shared set, the counts would pile up from block to block.
    soap::Registries r;
    services::RegisterBlock(unitDescriptor, block, r.types);
    int classes = 0, entries = 0, xsInfo = 0;
    for (const auto& e : r.journal.Entries()) {
      classes += e.operation == "RegisterXSClass";
      entries += e.operation == "RegisterExternalPropName";
      xsInfo += e.operation == "RegisterXSInfo";
      // An entry without a change would mean that the call had no effect on the registry, for
      // instance because it repeated an earlier one.
      EXPECT_TRUE(e.changed) << e.Text().toStdString();
    }
    int arrays = 0, enumerations = 0, properties = 0;
    for (const auto& t : unitDescriptor.types.subspan(block.first, block.count)) {
      arrays += t.info->kind == soap::TypeKind::Array;
      enumerations += t.info->kind == soap::TypeKind::Enumeration;
      properties += int(t.info->props.size());
    }
    EXPECT_EQ(classes, c.classes);
    EXPECT_EQ(arrays, c.arrays);
    EXPECT_EQ(enumerations, c.enumerations);
    // Arrays and enumerations share one registration call, so the journal count must equal the sum
    // of the two table counts. In the second block that is 11 + 0.
    EXPECT_EQ(xsInfo, c.arrays + c.enumerations);
    EXPECT_EQ(entries, c.propertyEntries);
    EXPECT_EQ(properties, c.properties);
  }
  EXPECT_EQ(covered, unitDescriptor.types.size());
}

// Declaration order is the order of the tables: the ordinal order of the names, but for the
// booking family and three listed departures.
TEST(CargoIntegration, DeclarationOrderKeepsTheTables) {
  // These type classes are skipped by the ordering check and looked at separately below, because
  // their properties do not follow the order of their names.
  const std::vector<const soap::TypeInfo*> booking{
      &soap::TypeInfoOf<Booking2>(),
      &soap::TypeInfoOf<BookingStatus2>(),
      &soap::TypeInfoOf<BookingStatusMaritme2>(),
      &soap::TypeInfoOf<BookingStatusAir2>(),
      &soap::TypeInfoOf<BookingPortage2>(),
      &soap::TypeInfoOf<BookingPortageFreight2>(),
      &soap::TypeInfoOf<BookingPortageRoutingInformation2>(),
      &soap::TypeInfoOf<BookingPortageCargoDetails2>(),
      &soap::TypeInfoOf<BookingContainer2>(),
      &soap::TypeInfoOf<BookingContainerDetails2>(),
  };
  QStringList departures;
  for (const services::TypeDesc& t : unitDescriptor.types) {
    if (std::find(booking.begin(), booking.end(), t.info) != booking.end()) continue;
    const auto props = t.info->props;
    for (size_t i = 1; i < props.size(); ++i) {
      // Compares neighbours byte by byte, so capital letters sort before small ones. Only a pair
      // in falling order is reported: "Davodeduri" after "Destino" is one, since "a" comes before
      // "e" in the second letter.
      if (props[i - 1].name > props[i].name) {
        departures << text(t.name) + ": " + text(props[i].name) + " after " +
                          text(props[i - 1].name);
      }
    }
  }
  // The list is exact in both directions: a new departure fails the test, and so does sorting one
  // of these three into place. The order matters beyond looks, since the freeing tests below
  // expect members to go in declaration order.
  EXPECT_EQ(departures, (QStringList{"Pedido7: Davodeduri after Destino",
                                     "CargaIntegracao2: Davodeduri after ETS",
                                     "CargaIntegracao2: NumeroPedidoDavodeduri after "
                                     "NumeroPedidoDevolucao"}));

  QStringList names;
  for (const soap::PropInfo& p : soap::TypeInfoOf<Booking2>().props)
    names << text(p.name);
  // Spelled out in full because no sorting rule could reproduce this order.
  EXPECT_EQ(names,
            (QStringList{"ProtocolReferenceIntegration", "ClientReference", "Reference",
                         "ModeOfTransport", "TypeOfTransport", "Status", "Portage", "Container"}));
  // The booking family's properties are plain or nillable only, with no Specified flag.
  int plain = 0;
  for (const soap::TypeInfo* t : booking) {
    for (const soap::PropInfo& p : t->props) {
      EXPECT_FALSE(p.flags & soap::flagOptional) << p.name;
      // Having no flag word is recorded separately from the flag value, so it can be told from a
      // word that was given.
      plain += !p.hasFlagWord;
    }
  }
  EXPECT_EQ(plain, 25);
}

// Satisfied only if T has a callable Status_Specified(). That turns the absence of a method into
// something that can be tested, where a direct call would simply not compile.
template <class T>
concept HasStatusSpecified = requires(T t) {
  t.Status_Specified();
};
// Checked at compile time: Booking2 has a Status but no flag method for it, while RetornoBooking2
// has one.
static_assert(!HasStatusSpecified<Booking2> && HasStatusSpecified<RetornoBooking2>);
// The getter hands out a pointer, not a value, which is why isObject counts date-times as objects.
static_assert(
    std::is_same_v<decltype(std::declval<BookingStatusAir2>().StatusDateTime()), TXSDateTime*>);

TEST(CargoIntegration, EnumerationOrdinalsAndWireNames) {
  // Ordinals count from zero, so 15 is the last of the 16 values. Checking the last ordinal
  // together with the size catches a value that was added, dropped or given a number of its own.
  // Deca works the same way, with 116 out of 117.
  EXPECT_EQ(int(InformacaoManuseio::Im99), 15);
  EXPECT_EQ(soap::TypeInfoOf<InformacaoManuseio>().values.size(), 16u);
  EXPECT_EQ(int(TipoIntegracao::BressaFourKites), 40);
  EXPECT_EQ(int(TipoIntegracao::Bressa), 112);
  EXPECT_EQ(int(TipoIntegracao::Deca), 116);
  EXPECT_EQ(soap::TypeInfoOf<TipoIntegracao>().values.size(), 117u);
  EXPECT_EQ(int(TipoEmbarcacao::LançamentoDeLinhas), 50);
  EXPECT_EQ(soap::TypeInfoOf<TipoEmbarcacao>().values.size(), 56u);
  // The literal is split because a hex escape takes in as many hex digits as follow it. Written in
  // one piece, the "a" of "amento" would be read as part of \xa7. The two bytes are the UTF-8 form
  // of the letter ç.
  EXPECT_EQ(soap::TypeInfoOf<TipoEmbarcacao>().values[50],
            "Lan\xc3\xa7"
            "amentoDeLinhas");
  EXPECT_EQ(soap::TypeInfoOf<TipoContaBanco>().values[2],
            "Poupan\xc3\xa7"
            "a");
  EXPECT_EQ(int(UnidadeMedida2::M3_ST), 6);
  // The same value name has a different ordinal in each enumeration, here 0 and in the next one 1,
  // so ordinals cannot be carried over from one type to another.
  EXPECT_EQ(int(FretePrepaid::Collect), 0);
  EXPECT_EQ(int(PagamentoMaritimo::Collect), 1);
  EXPECT_EQ(int(StatusPedidoDavodeduri::NaoDefinido), 1);
  EXPECT_EQ(int(DiaSemana::Domingo), 0);
  EXPECT_EQ(int(DiaSemana::Sabado), 6);
  // Values named like classes, and properties named like their enumeration.
  EXPECT_EQ(int(TipoCancelamentoCarga::Cancelamento), 0);
  Pedido7 order;
  // The property has the same name as its enumeration, so this also shows that the setter, the
  // getter and the type can be used side by side.
  order.SetFormaAverbacaoCTE(FormaAverbacaoCTE::Provisoria);
  EXPECT_EQ(order.FormaAverbacaoCTE(), FormaAverbacaoCTE::Provisoria);

  // Wire names keep their letters.
  struct Name {
    const soap::TypeInfo* type;
    const char* name;
  };
  // These spellings are compared letter for letter with the tables. Tidying one up, here or there,
  // breaks the match and changes the name that the type information gives out.
  const Name names[] = {
      {&soap::TypeInfoOf<BookingPortageRoutingInformation2>(), "PortOfoadingLocation"},
      {&soap::TypeInfoOf<BookingPortageRoutingInformation2>(), "PortOfDischargLocation"},
      {&soap::TypeInfoOf<Container2>(), "DencidadeProduto"},
      {&soap::TypeInfoOf<Justificativa2>(), "CodigoIntegradao"},
      {&soap::TypeInfoOf<CTe4>(), "FlagIsendoContribuicoes"},
      {&soap::TypeInfoOf<CTe4>(), "InticativoRetencaoIss"},
      {&soap::TypeInfoOf<NotaFiscal5>(), "DataHoraCriacaoEmbrcador"},
      {&soap::TypeInfoOf<Produto3>(), "MetroCubito"},
      {&soap::TypeInfoOf<Motorista6>(), "tipoMotorista"},
      {&soap::TypeInfoOf<SituacaoFilial>(), "SemSitaucao"},
      {&soap::TypeInfoOf<SituacaoCarga>(), "PendeciaDocumentos"},
      {&soap::TypeInfoOf<TipoPropostaMultimodal>(), "TAkePayCabotagem"},
      {&soap::TypeInfoOf<TipoComponenteFrete>(), "PISCONFIS"},
      {&soap::TypeInfoOf<ParametroRateioFormula>(), "porFracionadaMetroCubico"},
  };
  // A row may name a class property or an enumeration value, so both lists are searched and a hit
  // in either is enough.
  for (const Name& n : names) {
    bool found = false;
    for (const soap::PropInfo& p : n.type->props)
      found |= p.name == n.name;
    for (std::string_view v : n.type->values)
      found |= v == n.name;
    EXPECT_TRUE(found) << n.type->name << "." << n.name;
  }
  EXPECT_EQ(soap::TypeInfoOf<ICargas>().methods[1].name, "AtualizarPLPeObejtoPostalCorreios");
  EXPECT_EQ(soap::TypeInfoOf<ICargas>().methods[50].name, "InformarSinitroAvariaCarga");
}

// Like names with unlike types and flags: the rows the tables single out.
TEST(CargoIntegration, PropertyTypesAndFlagWords) {
  struct Case {
    const soap::TypeInfo* cls;
    const char* property;
    const soap::TypeInfo* type;
    uint32_t flags;
    bool flagWord;
  };
  constexpr uint32_t o = soap::flagOptional, on = soap::flagOptional | soap::flagNillable;
  // Flags cannot be worked out from the type, which is why they are listed row by row. XsBoolean
  // is optional and nillable for ExecaoCab but only optional for the Objeto of RetornoOfboolean2,
  // and XsLong and XsDateTime occur in both forms too. The type cannot be told from the name
  // either: PortOfLoading is a string in one class and a date-time in another.
  const Case cases[] = {
      {&soap::TypeInfoOf<BookingPortageFreight2>(), "PortOfLoading", &soap::XsString,
       soap::flagNillable, true},
      {&soap::TypeInfoOf<BookingPortageRoutingInformation2>(), "PortOfLoading", &soap::XsDateTime,
       0, false},
      {&soap::TypeInfoOf<BookingPortageRoutingInformation2>(), "VoyageNo", &soap::XsInt, 0, false},
      {&soap::TypeInfoOf<DadosTransporteMaritimo2>(), "FretePrepaid",
       &soap::TypeInfoOf<FretePrepaid>(), o, true},
      {&soap::TypeInfoOf<CargaIntegracao2>(), "ProtocoloCotacao", &soap::XsLong, o, true},
      {&soap::TypeInfoOf<CargaIntegracao2>(), "ExecaoCab", &soap::XsBoolean, on, true},
      {&soap::TypeInfoOf<CargaIntegracao2>(), "Despachante", &soap::TypeInfoOf<Despachante2>(), on,
       true},
      {&soap::TypeInfoOf<CargaIntegracao2>(), "CTes", &soap::TypeInfoOf<ArrayOfCTe>(), on, true},
      {&soap::TypeInfoOf<CargaIntegracao2>(), "NotasFiscais",
       &soap::TypeInfoOf<ArrayOfNotaFiscal2>(), on, true},
      {&soap::TypeInfoOf<Pedido7>(), "NotasFiscais", &soap::TypeInfoOf<ArrayOfNotaFiscal>(), on,
       true},
      {&soap::TypeInfoOf<Pedido7>(), "TipoRateio", &soap::TypeInfoOf<TipoEmissaoCTeDocumentos>(), o,
       true},
      {&soap::TypeInfoOf<NotaFiscal4>(), "DataEmissao", &soap::XsDateTime, o, true},
      {&soap::TypeInfoOf<CargaCancelamento3>(), "DataCancelamento", &soap::XsDateTime, on, true},
      {&soap::TypeInfoOf<ModalAereo2>(), "NumeroMinuta", &soap::XsLong, on, true},
      {&soap::TypeInfoOf<ModalFerroviarioFerrovia2>(), "Ferrovia", &soap::XsDouble, o, true},
      {&soap::TypeInfoOf<CTeSubstituicao2>(), "Emitente", &soap::XsDouble, o, true},
      {&soap::TypeInfoOf<SubareaCliente2>(), "CodigoCliente", &soap::XsDouble, o, true},
      {&soap::TypeInfoOf<FreteRota2>(), "rotaSemFrete", &soap::XsAnyType, on, true},
      {&soap::TypeInfoOf<Stage2>(), "TipoPercurso", &soap::TypeInfoOf<Vazio>(), o, true},
      {&soap::TypeInfoOf<Pedido5>(), "TipoPercurso", &soap::TypeInfoOf<TipoPercurso2>(), on, true},
      {&soap::TypeInfoOf<CTe4>(), "CentroResultado", &soap::TypeInfoOf<CentroResultado4>(), on,
       true},
      {&soap::TypeInfoOf<Veiculo4>(), "CentroResultado", &soap::TypeInfoOf<CentroResultado3>(), on,
       true},
      {&soap::TypeInfoOf<RetornoOfboolean2>(), "Objeto", &soap::XsBoolean, o, true},
      {&soap::TypeInfoOf<RetornoOfstring2>(), "Objeto", &soap::XsString, on, true},
      {&soap::TypeInfoOf<RetornoOfRetornoSolicitacaoCancelamentoTRAZTvlX2>(), "Objeto",
       &soap::TypeInfoOf<RetornoSolicitacaoCancelamento>(), o, true},
      {&soap::TypeInfoOf<PaginacaoOfProtocolosoGuvdyq52>(), "Itens",
       &soap::TypeInfoOf<ArrayOfProtocolos>(), on, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cls->name) + "." + c.property);
    const soap::PropInfo* found = nullptr;
    for (const soap::PropInfo& p : c.cls->props) {
      if (p.name == c.property) found = &p;
    }
    // Must be an ASSERT, as the lines after it read through the pointer.
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->type, c.type);
    EXPECT_EQ(found->flags, c.flags);
    EXPECT_EQ(found->hasFlagWord, c.flagWord);
  }
  // The digit at the end of an array's name says nothing about its element: ArrayOfProtocolos
  // holds Protocolos3 and ArrayOfProtocolos2 holds Protocolos4.
  EXPECT_EQ(soap::TypeInfoOf<ArrayOfProtocolos>().element, &soap::TypeInfoOf<Protocolos3>());
  EXPECT_EQ(soap::TypeInfoOf<ArrayOfProtocolos2>().element, &soap::TypeInfoOf<Protocolos4>());
  EXPECT_EQ(soap::TypeInfoOf<ArrayOfPedido>().element, &soap::TypeInfoOf<Pedido7>());
}

// Checks the lookups between C++ types and XML names in both directions. The two classes of a pair
// share one XML name, so the way from class to name works for both, while the way back can give
// only one of them.
TEST(CargoIntegration, XmlNamesResolveToTheTypeClass) {
  soap::Registries r;
  services::InitializeUnit(unitDescriptor, r);
  const QString ruz = dc("RUZ.WebService");
  // RetornoOfboolean and RetornoOfboolean2 are both registered under this name, and the lookup has
  // to settle on the type class.
  EXPECT_EQ(r.types.URIToClass(ruz, "RetornoOfboolean"), &soap::TypeInfoOf<RetornoOfboolean2>());
  QString uri, name;
  ASSERT_TRUE(r.types.ClassToURI(soap::TypeInfoOf<RetornoOfboolean>(), uri, name));
  EXPECT_EQ(uri + " " + name, ruz + " RetornoOfboolean");

  // Every element class shares its type class's XML name, and the name yields the type class.
  int pairs = 0;
  for (const services::TypeDesc& t : unitDescriptor.types) {
    if (t.info->kind != soap::TypeKind::Class || isTypeClass(t)) continue;
    ASSERT_TRUE(r.types.ClassToURI(*t.info, uri, name));
    // The base of an element class is its type class, so this checks the pairing and the lookup at
    // once.
    EXPECT_EQ(r.types.URIToClass(uri, name), t.info->base) << t.name;
    ++pairs;
  }
  EXPECT_EQ(pairs, 234);
  // Those pairs are the only XML names registered twice in one namespace.
  QMap<QString, int> perXmlName;
  // Starts after the built-in entries at the front of the list, so that only names registered by
  // this unit are counted.
  for (size_t i = size_t(r.types.BuiltInCount()); i < r.types.Entries().size(); ++i) {
    const soap::RemotableTypeEntry& e = r.types.Entries()[i];
    ++perXmlName[e.uri + " " + e.XmlName()];
  }
  int twice = 0;
  // Iterating over a QMap yields its values, here the number of registrations per name. As 234
  // pairs were found above, exactly 234 names may occur twice. One more would mean that two
  // unrelated types collide.
  for (int n : perXmlName) {
    EXPECT_LE(n, 2);
    twice += n == 2;
  }
  EXPECT_EQ(twice, 234);

  // XML names are data: digits at their end stay, and namespaces tell like names apart.
  struct Case {
    const soap::TypeInfo* type;
    QString ns, xml;
  };
  // At most one digit separates the C++ name from the XML name: PaginacaoOfProtocolosoGuvdyq52
  // becomes PaginacaoOfProtocolosoGuvdyq5, with its 5 kept. Cutting off all the digits at the end
  // would give a name that does not exist. CTe3 and CTe4 both become CTe and differ only by
  // namespace.
  const Case cases[] = {
      {&soap::TypeInfoOf<RetornoOfArrayOfDocumentacaooGuvdyq52>(), ruz,
       "RetornoOfArrayOfDocumentacaooGuvdyq5"},
      {&soap::TypeInfoOf<PaginacaoOfProtocolosoGuvdyq52>(), ruz, "PaginacaoOfProtocolosoGuvdyq5"},
      {&soap::TypeInfoOf<RetornoOfArrayOfRateioFreteProdutoknUzgH842>(), ruz,
       "RetornoOfArrayOfRateioFreteProdutoknUzgH84"},
      {&soap::TypeInfoOf<CTe3>(), dc("Dominio.ObjetosDeValor.Davodeduri.CTe"), "CTe"},
      {&soap::TypeInfoOf<CTe4>(), dc("Dominio.ObjetosDeValor.WebService.CTe"), "CTe"},
      {&soap::TypeInfoOf<BlocoCarregamento4>(), dc("Dominio.ObjetosDeValor.Davodeduri.Carga"),
       "BlocoCarregamento"},
      {&soap::TypeInfoOf<BlocoCarregamento3>(),
       dc("Dominio.ObjetosDeValor.Davodeduri.Carga.MontagemCarga"), "BlocoCarregamento"},
      {&soap::TypeInfoOf<Protocolos3>(), dc("Dominio.ObjetosDeValor.Davodeduri.Documentos"),
       "Protocolos"},
      {&soap::TypeInfoOf<Protocolos4>(), dc("Dominio.ObjetosDeValor.WebService.Carga"),
       "Protocolos"},
      {&soap::TypeInfoOf<Endereco2>(), dc("Dominio.ObjetosDeValor.Davodeduri.Localidade"),
       "Endereco"},
      {&soap::TypeInfoOf<ModalAereo2>(), dc("Dominio.ObjetosDeValor.Davodeduri.CTe"), "ModalAereo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml.toStdString());
    ASSERT_TRUE(r.types.ClassToURI(*c.type, uri, name));
    EXPECT_EQ(uri, c.ns);
    EXPECT_EQ(name, c.xml);
    // The round trip ends at the starting type only because the rows name type classes. An element
    // class would come back as its base.
    EXPECT_EQ(r.types.URIToClass(c.ns, c.xml), c.type);
  }
  struct Info {
    const soap::TypeInfo* type;
    QString ns, xml;
  };
  // Arrays and enumerations go through a separate pair of lookups. They have no second class under
  // the same name, so each one comes back as itself.
  const Info infos[] = {
      {&soap::TypeInfoOf<ArrayOfCTe>(), dc("Dominio.ObjetosDeValor.Davodeduri.CTe"), "ArrayOfCTe"},
      {&soap::TypeInfoOf<ArrayOfCTe2>(), dc("Dominio.ObjetosDeValor.WebService.CTe"), "ArrayOfCTe"},
      {&soap::TypeInfoOf<ArrayOfProtocolos2>(), dc("Dominio.ObjetosDeValor.WebService.Carga"),
       "ArrayOfProtocolos"},
      {&soap::TypeInfoOf<UnidadeMedida2>(), dc("Dominio.Enumeradores"), "UnidadeMedida"},
      {&soap::TypeInfoOf<ArrayOfint>(), "http://schemas.microsoft.com/2003/10/Serialization/Arrays",
       "ArrayOfint"},
  };
  for (const Info& i : infos) {
    SCOPED_TRACE(i.xml.toStdString());
    ASSERT_TRUE(r.types.TypeInfoToXSD(*i.type, uri, name));
    EXPECT_EQ(uri + " " + name, i.ns + " " + i.xml);
    EXPECT_EQ(r.types.XSDToTypeInfo(i.ns, i.xml), i.type);
  }
  // The item name of an array property is kept as attribute text for that class and property, not
  // with the array type.
  EXPECT_EQ(
      r.types.GetExternalPropName(soap::TypeInfoOf<CargaIntegracao2>(), "DiasRestricaoEntrega"),
      "[ArrayItemName=\"DiaSemana\"]");
  EXPECT_EQ(r.types.GetExternalPropName(soap::TypeInfoOf<Cliente2>(), "Cidades"),
            "[ArrayItemName=\"anyType\"]");
}

// Hands a new object, or an array of two new objects, to a setter and notes what must be freed.
template <class H, class C, class T>
void give(H& holder, void (C::*set)(T*), std::vector<const void*>& freed) {
  // C is deduced apart from H because the setter may belong to a base of the holder, as when a
  // CargaIntegracao is filled through the setters of CargaIntegracao2.
  auto* object = new T;
  (holder.*set)(object);
  // Only the address is kept, for comparison. The object belongs to the holder from here on and
  // must not be deleted by the test.
  freed.push_back(object);
}
// Picked when the setter takes an array by const reference. The element class is found by removing
// the pointer from the array's value type.
template <class H, class C, class A>
void give(H& holder, void (C::*set)(const A&), std::vector<const void*>& freed) {
  using Element = std::remove_pointer_t<typename A::value_type>;
  A items;
  items.SetLength(2);
  for (int i = 0; i < 2; ++i) {
    auto* element = new Element;
    items[i] = element;
    // Noted in index order, which is the order in which the elements are expected to be freed. Two
    // elements are used because one could not show any order.
    freed.push_back(element);
  }
  (holder.*set)(items);
}

// How many properties of a class own heap objects, split the way its destructor treats them:
// arrays of objects and single objects.
struct Owned {
  int arrays = 0, objects = 0;
};
Owned ownedBy(const soap::TypeInfo& t) {
  Owned o;
  for (const soap::PropInfo& p : t.props) {
    o.arrays += isObjectArray(p.type);
    o.objects += isObject(p.type);
  }
  return o;
}

// Relies on three names at the place of use: the pointer holder, the alias Holder for the class
// that has the setters, and the vector expected. The order of the GIVE calls is itself the
// expected order of destruction.
#define GIVE(name) give(*holder, &Holder::Set##name, expected)

// Arrays of objects first (each element, then the array), then object properties, both in
// declaration order, then the holder itself.
TEST(CargoIntegration, CargoIntegrationRecordFreesInDeclarationOrder) {
  using Holder = CargaIntegracao2;
  // These two counts guard the long list below. If the class gains a property that owns objects,
  // the test fails here until a matching GIVE is added in the right place.
  EXPECT_EQ(ownedBy(soap::TypeInfoOf<Holder>()).arrays, 7);
  EXPECT_EQ(ownedBy(soap::TypeInfoOf<Holder>()).objects, 85);
  DestroyLog log;
  auto* holder = new CargaIntegracao;  // the element class frees what its type class holds
  std::vector<const void*> expected;
  GIVE(BlocosCarregamento), GIVE(CTes), GIVE(Distribuicoes), GIVE(Motoristas), GIVE(NotasFiscais),
      GIVE(Produtos), GIVE(Transbordo);
  GIVE(Averbacao), GIVE(CanalEntrega), GIVE(CanalVenda), GIVE(CentroCusto), GIVE(ClienteAdicional),
      GIVE(ClienteDonoContainer), GIVE(ClientePropostaComercial), GIVE(Container),
      GIVE(CubagemTotal), GIVE(DadosTransporteMaritimo), GIVE(Deposito), GIVE(Despachante),
      GIVE(Destinatario), GIVE(Destino), GIVE(DetalheEntrega), GIVE(Distancia), GIVE(Doca),
      GIVE(Davodeduri), GIVE(EmpresaResponsavel), GIVE(Especie), GIVE(Expedidor),
      GIVE(FaixaTemperatura), GIVE(Filial), GIVE(FilialVenda), GIVE(FreteNegociado),
      GIVE(FreteRota), GIVE(Fronteira), GIVE(FuncionarioGerente), GIVE(FuncionarioSupervisor),
      GIVE(FuncionarioVendedor), GIVE(HorarioEntrega), GIVE(InLand), GIVE(KMAsfaltoAteDestino),
      GIVE(KMChaoAteDestino), GIVE(ModeloVeicular), GIVE(NavioViagem), GIVE(NumeroCombis),
      GIVE(NumeroCombisPagas), GIVE(NumeroPaletesFracionado), GIVE(NumeroPaletesPagos),
      GIVE(NumeroSemiPaletes), GIVE(NumeroSemiPaletesPagos), GIVE(Origem),
      GIVE(PercentualADValorem), GIVE(PeriodoEntrega), GIVE(PesoBruto), GIVE(PesoLiquido),
      GIVE(PesoTotalPaletes), GIVE(PontoPartida), GIVE(PortoDestino), GIVE(PortoOrigem),
      GIVE(PortoViagemDestino), GIVE(PortoViagemOrigem), GIVE(ProcessamentoEspecial),
      GIVE(ProdutoPredominante), GIVE(PropostaComercial), GIVE(ProvedorOS), GIVE(Recebedor),
      GIVE(RegiaoDestino), GIVE(Remetente), GIVE(TerminalPortoDestino), GIVE(TerminalPortoOrigem),
      GIVE(TipoCargaDavodeduri), GIVE(TipoContainerReserva), GIVE(TipoOperacao), GIVE(Tomador),
      GIVE(TransportadoraEmitente), GIVE(ValorCusteioSVM), GIVE(ValorCustoFrete),
      GIVE(ValorDescarga), GIVE(ValorFrete), GIVE(ValorFreteCobradoCliente),
      GIVE(ValorFreteFilialEmissora), GIVE(ValorFreteInformativo), GIVE(ValorPedagio),
      GIVE(ValorTaxaDocumento), GIVE(ValorTaxaFeeder), GIVE(ValorTotalPaletes),
      GIVE(ValorTotalPedido), GIVE(Veiculo), GIVE(VeiculoDaNota), GIVE(ViaTransporte), GIVE(Viagem),
      GIVE(ViagemLongoCurso), GIVE(ZonaTransporte);
  // Arrays of strings and enumeration values hold no objects.
  holder->SetChavesCTes(ArrayOfstring{"a", "b"});
  // Neither of these two arrays adds an address to expected, so the size checked next stays at 7
  // arrays of two elements plus 85 objects, which is 99.
  holder->SetDiasRestricaoEntrega(ArrayOfDiaSemana{DiaSemana::Domingo, DiaSemana::Sabado});
  ASSERT_EQ(expected.size(), 7u * 2 + 85);
  // The holder's own address comes last, after everything it holds, which makes 100 entries in
  // all. It has to be added before the delete, while the pointer is still valid.
  expected.push_back(holder);
  delete holder;
  EXPECT_EQ(log.order, expected);
}

// Repeats the check for three more classes that hold both arrays and single objects. The blocks
// share one log, so each clears it just before its delete and sees only what that delete frees.
TEST(CargoIntegration, InvoiceVehicleAndCTeFreeInDeclarationOrder) {
  DestroyLog log;
  {
    using Holder = NotaFiscal5;
    EXPECT_EQ(ownedBy(soap::TypeInfoOf<Holder>()).arrays, 3);
    EXPECT_EQ(ownedBy(soap::TypeInfoOf<Holder>()).objects, 39);
    auto* holder = new Holder;
    std::vector<const void*> expected;
    GIVE(Containeres), GIVE(Produtos), GIVE(Volumes);
    GIVE(AliquotaICMS), GIVE(BaseCalculoICMS), GIVE(BaseCalculoST), GIVE(Canhoto),
        GIVE(Contabilizacao), GIVE(Cubagem), GIVE(Destinatario), GIVE(Emitente), GIVE(Expedidor),
        GIVE(KMRota), GIVE(MetroCubico), GIVE(PesoAferido), GIVE(PesoBruto), GIVE(PesoLiquido),
        GIVE(QuantidadePallets), GIVE(Recebedor), GIVE(TipoCarga), GIVE(Tomador),
        GIVE(Transportador), GIVE(Valor), GIVE(ValorCOFINS), GIVE(ValorComponenteAdValorem),
        GIVE(ValorComponenteAdicionalEntrega), GIVE(ValorComponenteDescarga),
        GIVE(ValorComponenteFreteCrossDocking), GIVE(ValorComponentePedagio), GIVE(ValorDesconto),
        GIVE(ValorFrete), GIVE(ValorFreteLiquido), GIVE(ValorICMS), GIVE(ValorIPI),
        GIVE(ValorImpostoImportacao), GIVE(ValorOutros), GIVE(ValorPIS), GIVE(ValorST),
        GIVE(ValorSeguro), GIVE(ValorTotalProdutos), GIVE(Veiculo), GIVE(VolumesTotal);
    expected.push_back(holder);
    log.order.clear();
    delete holder;
    EXPECT_EQ(log.order, expected);
  }
  {
    using Holder = Veiculo4;
    EXPECT_EQ(ownedBy(soap::TypeInfoOf<Holder>()).arrays, 4);
    EXPECT_EQ(ownedBy(soap::TypeInfoOf<Holder>()).objects, 11);
    auto* holder = new Holder;
    std::vector<const void*> expected;
    GIVE(Anexos), GIVE(Equipamentos), GIVE(Motoristas);
    // A towed vehicle frees what it holds before the next one goes.
    auto* trailer = new Veiculo4;
    // Gives the first trailer something of its own to free, so that nested destruction leaves a
    // trace in the log.
    auto* tank = new TXSDecimal("30");
    trailer->SetCapacidadeMaximaTanque(tank);
    auto* second = new Veiculo4;
    holder->SetReboques(ArrayOfVeiculo2{trailer, second});
    // Reboques is the fourth array in declaration order, after Motoristas, so its addresses must
    // be added at this point. They are written by hand because GIVE would add two empty vehicles.
    // The tank comes before the trailer that holds it, and the second trailer follows.
    expected.insert(expected.end(), {tank, trailer, second});
    GIVE(CapacidadeMaximaTanque), GIVE(CentroResultado), GIVE(GrupoPessoaSegmento), GIVE(Modelo),
        GIVE(ModeloVeicular), GIVE(Proprietario), GIVE(SegmentoVeiculo), GIVE(TecnologiaRastreador),
        GIVE(TipoComunicacaoRastreador), GIVE(Transportador), GIVE(ValorContainerAverbacao);
    expected.push_back(holder);
    // Drops the addresses left over from the invoice block, which would otherwise stand before
    // those of this vehicle.
    log.order.clear();
    delete holder;
    EXPECT_EQ(log.order, expected);
  }
  {
    using Holder = CTe3;
    EXPECT_EQ(ownedBy(soap::TypeInfoOf<Holder>()).arrays, 11);
    EXPECT_EQ(ownedBy(soap::TypeInfoOf<Holder>()).objects, 25);
    // The object is of the element class while Holder names its type class, so the setters are
    // reached through the base, and deleting the derived object must still free all that the base
    // holds.
    auto* holder = new CTe2;
    std::vector<const void*> expected;
    GIVE(Containers), GIVE(DocumentosAnteriores), GIVE(DocumentosAnterioresDePapel), GIVE(NFEs),
        GIVE(NotasFiscais), GIVE(ObservacoesContribuinte), GIVE(ObservacoesFisco),
        GIVE(OutrosDocumentos), GIVE(ProdutosPerigosos), GIVE(QuantidadesCarga), GIVE(Seguros);
    GIVE(CTeAnulacao), GIVE(CTeComplementar), GIVE(CTeSubstituicao), GIVE(DataCancelamento),
        GIVE(DataEmissao), GIVE(Destinatario), GIVE(Duplicata), GIVE(Emitente), GIVE(Expedidor),
        GIVE(InformacaoCarga), GIVE(InformacaoModal), GIVE(LocalidadeFimPrestacao),
        GIVE(LocalidadeInicioPrestacao), GIVE(ModalAereo), GIVE(ModalAquaviario),
        GIVE(ModalDutoviario), GIVE(ModalFerroviario), GIVE(ModalMultimodal), GIVE(ModalRodoviario),
        GIVE(ObservacoesGeral), GIVE(PesoTotal), GIVE(Recebedor), GIVE(Remetente), GIVE(Tomador),
        GIVE(ValorFrete);
    expected.push_back(holder);
    log.order.clear();
    delete holder;
    EXPECT_EQ(log.order, expected);
  }
}

#undef GIVE

// A flag records that the setter was called, not that the value differs from a default. Both
// values set here are zero, as Cancelamento has ordinal 0, and both still count as specified.
// Properties that were not set stay unspecified.
TEST(CargoIntegration, SpecifiedFlagsFollowTheSetters) {
  EnvioCancelamentoCarga2 cancel;
  EXPECT_FALSE(cancel.Tipo_Specified());
  cancel.SetProtocoloCarga(0);
  cancel.SetTipo(TipoCancelamentoCarga::Cancelamento);
  EXPECT_TRUE(cancel.ProtocoloCarga_Specified());
  EXPECT_TRUE(cancel.Tipo_Specified());
  EXPECT_FALSE(cancel.CTes_Specified());
  EXPECT_FALSE(cancel.DataCancelamento_Specified());

  Cliente2 client;
  EXPECT_FALSE(client.Cidades_Specified());
  // An empty array counts as specified too, so an empty list can be told from one that was never
  // set.
  client.SetCidades({});
  EXPECT_TRUE(client.Cidades_Specified());

  // The booking family stores without a flag.
  Booking2 booking;
  // The value can be read back, but there is no flag to ask whether it was ever set.
  booking.SetModeOfTransport(2);
  EXPECT_EQ(booking.ModeOfTransport(), 2);
}

}  // namespace
