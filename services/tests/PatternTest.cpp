/*
 * Pins down how contract classes behave, with the PatternProbe unit as the sample: which
 * properties carry a Specified flag, who frees what and in which order, what the type information
 * holds, and which calls the unit makes when it registers. The ownership tests create a DestroyLog
 * before they delete anything, then compare the logged addresses with a list built beforehand. The
 * registration tests each start from their own Registries object and read its journal, so they
 * don't influence one another.
 */
#include "DestroyLog.h"
#include "PatternProbe.h"
#include "services/Registration.h"

#include <gtest/gtest.h>

#include <vector>

using namespace PatternProbe;

namespace {

// The flags are listed by hand, so a new optional property has to be added here, or a setter that
// marks it by mistake goes unnoticed. These 18, with Sempre and Nulavel which have no flag, make
// up the 20 properties expected in the type information.
int specifiedCount(const Probe2& p) {
  const bool specified[] = {p.Texto_Specified(),    p.Inteiro_Specified(), p.Curto_Specified(),
                            p.Octeto_Specified(),   p.Longo_Specified(),   p.Real_Specified(),
                            p.Logico_Specified(),   p.Quando_Specified(),  p.Valor_Specified(),
                            p.Qualquer_Specified(), p.Bytes_Specified(),   p.Esquema_Specified(),
                            p.Cor_Specified(),      p.Filho_Specified(),   p.Filhos_Specified(),
                            p.Numeros_Specified(),  p.Textos_Specified(),  p.Probe2_Specified()};
  int n = 0;
  for (bool s : specified)
    n += s;
  return n;
}

TEST(ContractPattern, NewObjectIsEmptyAndUnspecified) {
  Probe2 p;
  EXPECT_EQ(specifiedCount(p), 0);
  EXPECT_TRUE(p.Texto().isEmpty());
  EXPECT_EQ(p.Inteiro(), 0);
  EXPECT_EQ(p.Longo(), 0);
  EXPECT_EQ(p.Real(), 0.0);
  EXPECT_FALSE(p.Logico());
  EXPECT_EQ(p.Quando(), nullptr);
  EXPECT_EQ(p.Valor(), nullptr);
  EXPECT_TRUE(p.Qualquer().IsEmpty());
  EXPECT_EQ(p.Bytes().Length(), 0);
  EXPECT_TRUE(p.Esquema().IsNull());
  // An enumeration has no empty state, so an unset Cor reads as Azul, and the flag alone tells it
  // from one that was set to Azul.
  EXPECT_EQ(p.Cor(), ::PatternProbe::Cor::Azul);
  EXPECT_EQ(p.Filho(), nullptr);
  EXPECT_EQ(p.Filhos().Length(), 0);
  EXPECT_TRUE(p.Sempre().isEmpty());
}

// Optional properties only; a property without the o flag has no Specified flag at all.
template <class T>
concept HasSpecified = requires(T t) {
  // The call is never run: the concept is true when it compiles for T, which lets static_assert
  // check that a member is absent.
  t.Sempre_Specified();
};
template <class T>
concept HasNillableSpecified = requires(T t) {
  t.Nulavel_Specified();
};
static_assert(!HasSpecified<Probe2> && !HasNillableSpecified<Probe2>);

TEST(ContractPattern, SettingEmptyZeroOrFalseMarksSpecified) {
  struct Case {
    const char* name;
    std::function<bool(Probe2&)> setAndRead;
  };
  const Case cases[] = {
      {"Probe2",
       [](Probe2& p) {
         p.SetProbe2("");
         return p.Probe2_Specified();
       }},
      {"Texto",
       [](Probe2& p) {
         p.SetTexto("");
         return p.Texto_Specified();
       }},
      {"Inteiro",
       [](Probe2& p) {
         p.SetInteiro(0);
         return p.Inteiro_Specified();
       }},
      {"Curto",
       [](Probe2& p) {
         p.SetCurto(0);
         return p.Curto_Specified();
       }},
      {"Octeto",
       [](Probe2& p) {
         p.SetOcteto(0);
         return p.Octeto_Specified();
       }},
      {"Longo",
       [](Probe2& p) {
         p.SetLongo(0);
         return p.Longo_Specified();
       }},
      {"Real",
       [](Probe2& p) {
         p.SetReal(0);
         return p.Real_Specified();
       }},
      {"Logico",
       [](Probe2& p) {
         p.SetLogico(false);
         return p.Logico_Specified();
       }},
      {"Quando",
       [](Probe2& p) {
         // Null counts as a value: Quando() reads null before and after, and the flag is what
         // changes.
         p.SetQuando(nullptr);
         return p.Quando_Specified();
       }},
      {"Qualquer",
       [](Probe2& p) {
         p.SetQualquer({});
         return p.Qualquer_Specified();
       }},
      {"Bytes",
       [](Probe2& p) {
         p.SetBytes({});
         return p.Bytes_Specified();
       }},
      {"Esquema",
       [](Probe2& p) {
         p.SetEsquema({});
         return p.Esquema_Specified();
       }},
      {"Cor",
       [](Probe2& p) {
         p.SetCor(Cor::Azul);
         return p.Cor_Specified();
       }},
      {"Filhos",
       [](Probe2& p) {
         p.SetFilhos({});
         return p.Filhos_Specified();
       }},
  };
  for (const Case& c : cases) {
    // Each row needs a new object, since flags set by earlier rows would add to the count of 1.
    Probe2 p;
    EXPECT_TRUE(c.setAndRead(p)) << c.name;
    EXPECT_EQ(specifiedCount(p), 1) << c.name;  // only the property set
  }
}

// An object frees what it holds when it is deleted; a setter just swaps the pointer. Whoever
// replaces an object property must therefore keep the old pointer and free it, as is done here
// with first, which has no entry in the log when p goes.
TEST(ContractPattern, SetterStoresByReferenceAndFreesNothingReplaced) {
  DestroyLog log;
  auto* first = new Nested2;
  auto* second = new Nested2;
  auto* p = new Probe2;
  p->SetFilho(first);
  p->SetFilho(second);  // the caller stays responsible for the first
  EXPECT_EQ(p->Filho(), second);
  ArrayOfNested items;
  // The slot is never given an object and the expected log has no entry for it, so an empty slot
  // is passed over at destruction.
  items.SetLength(1);
  p->SetFilhos(items);
  // The setter keeps the caller's array and not a copy of its elements, which is why
  // DestructionOrder finds the caller's array emptied after the delete.
  EXPECT_TRUE(p->Filhos().SharesWith(items));
  const std::vector<const void*> expected{second, p};
  delete p;
  EXPECT_EQ(log.order, expected);
  // Comes after the comparison, because the log is still hooked in and this destructor adds an
  // entry.
  delete first;
}

// Expects ten entries: three pairs of when and n from the array in index order, then quando, valor
// and filho, and last p. The owner comes last because the log is written from the base destructor,
// which runs after the derived destructor has freed what the object held.
TEST(ContractPattern, DestructionOrder) {
  DestroyLog log;
  auto* p = new Probe2;
  std::vector<const void*> expected;

  ArrayOfNested items;
  items.SetLength(3);
  for (int i = 0; i < 3; ++i) {
    auto* n = new Nested2;
    auto* when = new TXSDateTime;
    n->SetWhen(when);
    items[i] = n;
    expected.insert(expected.end(), {when, n});  // each nested object frees what it holds first
  }
  p->SetFilhos(items);
  auto* quando = new TXSDateTime;
  auto* valor = new TXSDecimal("1.50");
  auto* filho = new Nested2;
  p->SetQuando(quando);
  p->SetValor(valor);
  p->SetFilho(filho);
  // Numbers and strings are not remotable objects, so these two arrays add nothing to the expected
  // log.
  p->SetNumeros(ArrayOfint{1, 2, 3});
  p->SetTextos(ArrayOfstring{"a"});
  p->SetEsquema(IXMLDocument::FromXML("<x/>"));
  // Takes a second reference, so the document outlives p and its count can still be read: one
  // reference goes with p and this one remains.
  IXMLDocument schema = p->Esquema();
  expected.insert(expected.end(), {quando, valor, filho, p});

  delete p;
  EXPECT_EQ(log.order, expected);
  EXPECT_EQ(items.Length(), 0);     // the shared array was emptied
  EXPECT_EQ(schema.RefCount(), 1);  // the document was released, not freed
}

TEST(ContractPattern, ElementAndDerivedClassesFreeWhatTheirBasesHold) {
  DestroyLog log;
  // A Probe is logged once although it is built from several classes, because the hook runs in the
  // base destructor they share.
  auto* element = new Probe;
  auto* when = new TXSDateTime;
  element->SetQuando(when);
  const std::vector<const void*> expected{when, element};
  delete element;
  EXPECT_EQ(log.order, expected);

  // The log still holds when and element from the first half.
  log.order.clear();
  auto* derived = new Derived;
  auto* extra = new Nested2;
  auto* own = new Nested2;
  auto* inherited = new Nested2;
  ArrayOfNested more{own};
  derived->SetExtra(extra);
  derived->SetMais(more);
  derived->SetFilho(inherited);
  // The derived class's arrays, then its objects, then the base class's.
  const std::vector<const void*> expectedDerived{own, extra, inherited, derived};
  delete derived;
  EXPECT_EQ(log.order, expectedDerived);
}

TEST(ContractPattern, TypeInformationKeepsDeclarationOrderAndFlagWords) {
  const soap::TypeInfo& info = soap::TypeInfoOf<Probe2>();
  ASSERT_EQ(info.props.size(), 20u);
  EXPECT_EQ(info.props[0].name, "Texto");
  EXPECT_EQ(info.props[0].flags, soap::flagOptional | soap::flagUnqualified);
  EXPECT_EQ(info.props[14].name, "Filhos");
  // Type descriptions are compared by address, so a type must have a single one that all its users
  // refer to.
  EXPECT_EQ(info.props[14].type, &soap::TypeInfoOf<ArrayOfNested>());
  EXPECT_EQ(info.props[17].name, "Sempre");
  EXPECT_FALSE(info.props[17].hasFlagWord);
  EXPECT_EQ(info.props[18].flags, soap::flagNillable);
  EXPECT_TRUE(info.props[18].hasFlagWord);
  EXPECT_EQ(soap::TypeInfoOf<Probe>().base, &info);
  EXPECT_TRUE(soap::InheritsFrom(soap::TypeInfoOf<Derived>(), info));

  // An enumerator's number is its index in values, which hold the XML names. Since return is a C++
  // keyword the enumerator is called return_, while the text at index 2 stays return.
  const soap::TypeInfo& cor = soap::TypeInfoOf<Cor>();
  ASSERT_EQ(cor.values.size(), 4u);
  EXPECT_EQ(cor.values[2], "return");
  EXPECT_EQ(cor.values[3], "Ação");
  EXPECT_EQ(int(Cor::Ação), 3);
  EXPECT_EQ(int(Cor::return_), 2);
}

// The unit's counter goes down by one on each initialisation and up by one on each finalisation,
// and the calls are made when it was 0. Here it goes from 0 to -1 and registers, to -2 without
// registering, back to -1 on finalising, and to -2 again without registering.
TEST(ContractPattern, InitialisingTwiceRegistersOnce) {
  soap::Registries r;
  EXPECT_TRUE(services::InitializeUnit(unitDescriptor, r));
  const size_t calls = r.journal.Entries().size();
  const size_t types = r.types.Entries().size();
  EXPECT_FALSE(services::InitializeUnit(unitDescriptor, r));
  services::FinalizeUnit(unitDescriptor, r);
  EXPECT_FALSE(services::InitializeUnit(unitDescriptor, r));  // -2, +1, still not 0
  EXPECT_EQ(r.journal.Entries().size(), calls);
  EXPECT_EQ(r.types.Entries().size(), types);
  EXPECT_EQ(r.unitCounters[&unitDescriptor], -2);
  for (const auto& e : r.journal.Entries())
    EXPECT_TRUE(e.changed) << e.Text().toStdString();
}

TEST(ContractPattern, RegistrationCallsInDefinitionOrder) {
  soap::Registries r;
  services::InitializeUnit(unitDescriptor, r);
  QStringList calls;
  for (const auto& e : r.journal.Entries())
    calls << e.Call();
  const QString wcf = "\"http://tempuri.org/\"";
  const QString probe = "\"urn:probe\"";
  // Unlike the two strings above this has no quotes of its own, because it goes inside a longer
  // quoted annotation.
  const QString dc = "http://schemas.datacontract.org/2004/07/Probe.Ns";
  // The interface comes first with its method and parameters, the return value listed as the last
  // parameter, and the types follow. Array item names come straight after the class that has the
  // properties. Whole lists are compared, so an extra, missing or moved call fails.
  const QStringList expected{
      "RegisterInterface(IProbe, " + wcf + ", \"utf-8\", \"\", \"\")",
      "RegisterDefaultSOAPAction(IProbe, \"http://tempuri.org/IProbe/%operationName%\")",
      "RegisterInvokeOptions(IProbe, ioDocument)",
      "RegisterMethodInfo(IProbe, \"Buscar\", \"\", \"[ReturnName=\\\"BuscarResult\\\"]\", [on])",
      "RegisterParamInfo(IProbe, \"Buscar\", \"filtro\", \"\", \"[Namespace=\\\"" + dc +
          "\\\"]\", [n])",
      "RegisterParamInfo(IProbe, \"Buscar\", \"lista\", \"\", \"[Namespace=\\\"" + dc +
          "\\\", ArrayItemName=\\\"Nested\\\"]\", [n])",
      "RegisterParamInfo(IProbe, \"Buscar\", \"arquivo\", \"\", "
      "\"[Namespace=\\\"http://schemas.microsoft.com/Message\\\"]\", [])",
      "RegisterParamInfo(IProbe, \"Buscar\", \"BuscarResult\", \"\", \"[Namespace=\\\"" + dc +
          "\\\"]\", [n])",
      "RegisterXSClass(Nested2, " + probe + ", \"Nested2\", \"Nested\", False, Default)",
      "RegisterXSClass(Nested, " + probe + ", \"Nested\", \"\", False, Default)",
      "RegisterXSInfo(ArrayOfNested, " + probe + ", \"ArrayOfNested\", \"\")",
      "RegisterXSInfo(ArrayOfint, " + probe + ", \"ArrayOfint\", \"\")",
      "RegisterXSInfo(ArrayOfstring, "
      "\"http://schemas.microsoft.com/2003/10/Serialization/Arrays\", \"ArrayOfstring\", "
      "\"ArrayOfText\")",
      "RegisterXSInfo(Cor, " + probe + ", \"Cor\", \"\")",
      "RegisterXSInfo(Texto, " + probe + ", \"Texto\", \"\")",
      "RegisterXSClass(Probe2, " + probe + ", \"Probe2\", \"Probe\", False, Default)",
      "RegisterExternalPropName(Probe2, \"Filhos\", \"[ArrayItemName=\\\"Nested\\\"]\")",
      "RegisterExternalPropName(Probe2, \"Numeros\", \"[ArrayItemName=\\\"int\\\"]\")",
      "RegisterExternalPropName(Probe2, \"Textos\", \"[ArrayItemName=\\\"string\\\"]\")",
      "RegisterXSClass(Probe, " + probe + ", \"Probe\", \"\", False, Default)",
      "RegisterXSClass(Derived2, " + probe + ", \"Derived2\", \"Derived\", False, Default)",
      "RegisterXSClass(Derived, "
      "\"http://schemas.datacontract.org/2004/07/Probe.Elsewhere\", \"Derived\", \"\", False, "
      "Default)",
  };
  EXPECT_EQ(calls, expected);

  // The XML name of a type class and of its element class resolves to the type class.
  EXPECT_EQ(r.types.URIToClass("urn:probe", "Probe"), &soap::TypeInfoOf<Probe2>());
  EXPECT_EQ(r.types.URIToClass("urn:probe", "Nested"), &soap::TypeInfoOf<Nested2>());
  QString uri, name;
  ASSERT_TRUE(r.types.ClassToURI(soap::TypeInfoOf<Probe>(), uri, name));
  EXPECT_EQ(name, "Probe");
  EXPECT_EQ(r.types.GetExternalPropName(soap::TypeInfoOf<Probe2>(), "Filhos"),
            "[ArrayItemName=\"Nested\"]");
  EXPECT_EQ(r.invokable.GetSOAPAction(soap::TypeInfoOf<IProbe>(), "Buscar"),
            "http://tempuri.org/IProbe/Buscar");
  EXPECT_EQ(r.invokable.GetReturnName(soap::TypeInfoOf<IProbe>(), "Buscar"), "BuscarResult");
}

TEST(ContractPattern, NamedBlocksRegisterTheirSliceOnly) {
  soap::Registries r;
  // The blocks are called in reverse to show that each registers its own slice independently: four
  // types from the second block, then seven from the first. InitializeUnit registers the same
  // types the other way round, and after the interface, which is absent here.
  RegisterProbeTypes2(r.types);
  RegisterProbeTypes1(r.types);
  QStringList types;
  for (const auto& e : r.journal.Entries()) {
    // These calls also have the class as their first argument and would list Probe2 three more
    // times.
    if (e.operation != "RegisterExternalPropName") types << e.arguments[0];
  }
  EXPECT_EQ(types, (QStringList{"Probe2", "Probe", "Derived2", "Derived", "Nested2", "Nested",
                                "ArrayOfNested", "ArrayOfint", "ArrayOfstring", "Cor", "Texto"}));
  EXPECT_EQ(unitDescriptor.blocks.size(), 2u);
}

}  // namespace
