/*
 * Tests the type and interface registries, the text store, the option text and the journal. Most
 * tests build registries of their own, so nothing carries over from one to the next, make a series
 * of registrations, and then compare the journal's changed marks and the look-ups with what
 * first-come rules should give. The type descriptions below are shared constants, told apart by
 * address.
 */
#include "soap/Namespaces.h"
#include "soap/OptionText.h"
#include "soap/Registries.h"
#include "soap/TextStore.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using soap::TypeInfo;
using soap::TypeKind;

namespace {

// The name is only a view, so the text behind it has to outlive the TypeInfo; for the constants
// below it is a literal.
constexpr TypeInfo make(TypeKind kind, std::string_view name) {
  TypeInfo t;
  t.kind = kind;
  t.name = name;
  return t;
}

constinit const TypeInfo Pessoa2 = make(TypeKind::Class, "Pessoa2");
constinit const TypeInfo Pessoa = make(TypeKind::Class, "Pessoa");
constinit const TypeInfo OtherPessoa = make(TypeKind::Class, "Pessoa3");
constinit const TypeInfo ArrayOfPessoa = make(TypeKind::Array, "ArrayOfPessoa");
constinit const TypeInfo TipoPessoa = make(TypeKind::Enumeration, "TipoPessoa");

// The interface's declared methods, whose spelling the SOAP action test expects back when a caller
// uses another case.
constexpr std::array<soap::MethodInfo, 2> kMethods{
    {{"InsereSMP", {}, nullptr}, {"BuscaSMP", {}, nullptr}}};
constexpr TypeInfo makeIntf() {
  TypeInfo t = make(TypeKind::Interface, "ISMP");
  t.methods = kMethods;
  return t;
}
constinit const TypeInfo ISMP = makeIntf();
// Described but not registered in these tests, for the calls that have to be ignored.
constinit const TypeInfo IUnknownIntf = make(TypeKind::Interface, "INotRegistered");

const QString kNs = QStringLiteral("http://schemas.datacontract.org/2004/07/Dominio");
const QString kOtherNs = QStringLiteral("urn:other");

// One mark per recorded call, in call order, so a single comparison shows which calls took effect.
std::vector<bool> changes(const soap::Journal& j) {
  std::vector<bool> out;
  for (const auto& e : j.Entries())
    out.push_back(e.changed);
  return out;
}

TEST(RemotableTypeRegistry, RepeatsAreIgnoredAndOtherNamesAdded) {
  soap::Registries r;
  auto& t = r.types;
  t.RegisterXSClass(Pessoa2, kNs, "Pessoa2", "Pessoa");
  t.RegisterXSClass(Pessoa2, kNs, "Pessoa2", "Pessoa");  // same class, same name
  t.RegisterXSClass(Pessoa2, kOtherNs, "Pessoa2", "X");  // same name elsewhere: still ignored
  t.RegisterXSClass(Pessoa2, kOtherNs, "Alias", "");     // another name: a second entry
  t.RegisterXSInfo(ArrayOfPessoa, kNs, "ArrayOfPessoa", "");
  t.RegisterXSInfo(ArrayOfPessoa, kNs, "ArrayOfPessoa", "");
  // Calls 2 and 3 repeat the type and name of call 1, and call 6 repeats call 5. The other URI in
  // call 3 makes no difference.
  EXPECT_EQ(changes(r.journal), (std::vector<bool>{true, false, false, true, true, false}));
  // Pessoa2, its Alias and the array; the built-in types come first in the list and are taken off.
  EXPECT_EQ(int(t.Entries().size()) - t.BuiltInCount(), 3);

  QString uri, name;
  ASSERT_TRUE(t.ClassToURI(Pessoa2, uri, name));  // the first entry answers
  EXPECT_EQ(uri, kNs);
  EXPECT_EQ(name, "Pessoa");
  // The later entry does not answer for the class, yet its own XML name still leads back to it.
  EXPECT_EQ(t.URIToClass(kOtherNs, "Alias"), &Pessoa2);
}

TEST(RemotableTypeRegistry, PropertyEntriesGoToTheFirstEntryOnly) {
  soap::Registries r;
  auto& t = r.types;
  t.RegisterExternalPropName(Pessoa2, "Enderecos", "[ArrayItemName=\"Endereco\"]");  // too early
  t.RegisterXSClass(Pessoa2, kNs, "Pessoa2", "Pessoa");
  t.RegisterXSClass(Pessoa2, kNs, "Second", "");
  t.RegisterExternalPropName(Pessoa2, "Enderecos", "[ArrayItemName=\"Endereco\"]");
  t.RegisterExternalPropName(Pessoa2, "Telefones", "[ArrayItemName=\"string\"]");
  // The first mark is false because the property came before its class; the call is not kept for
  // later, as the count of two properties below shows.
  EXPECT_EQ(changes(r.journal), (std::vector<bool>{false, true, true, true, true}));

  const auto& entries = t.Entries();
  // Built-in entries come first, so their count is the index of the first entry registered here.
  const auto& first = entries[size_t(t.BuiltInCount())];
  ASSERT_EQ(first.properties.size(), 2u);
  EXPECT_EQ(first.properties[0].name, "Enderecos");
  EXPECT_EQ(first.properties[1].name, "Telefones");
  // The last entry is "Second", the later name of the same class.
  EXPECT_TRUE(entries.back().properties.empty());
  EXPECT_EQ(t.GetExternalPropName(Pessoa2, "Telefones"), "[ArrayItemName=\"string\"]");
  EXPECT_EQ(t.GetExternalPropName(Pessoa2, "Nome"), "");
}

TEST(RemotableTypeRegistry, ResolutionIsFirstRegisteredInEveryDirection) {
  soap::Registries r;
  auto& t = r.types;
  // Three classes follow in one namespace, and "Pessoa" is the XML name of each: as external name
  // of the first and third, as own name of the second. The first has to win.
  t.RegisterXSClass(Pessoa2, kNs, "Pessoa2", "Pessoa");      // type class first
  t.RegisterXSClass(Pessoa, kNs, "Pessoa", "");              // then its element class
  t.RegisterXSClass(OtherPessoa, kNs, "Pessoa3", "Pessoa");  // another contract's class
  t.RegisterXSInfo(TipoPessoa, kNs, "TipoPessoa", "");
  t.RegisterXSInfo(ArrayOfPessoa, kNs, "ArrayOfPessoa", "");
  t.RegisterXSInfo(ArrayOfPessoa, kOtherNs, "Renamed", "");  // second name of the array

  struct Case {
    QString uri, xml;
    const TypeInfo* cls;
    const TypeInfo* info;
  };
  // Both look-ups run for each row, so a class must not be found as an info, nor the other way
  // round.
  const Case cases[] = {
      {kNs, "Pessoa", &Pessoa2, nullptr},
      {kNs, "Pessoa3", nullptr, nullptr},  // external name set: the name no longer counts
      {kNs, "TipoPessoa", nullptr, &TipoPessoa},
      {kNs, "ArrayOfPessoa", nullptr, &ArrayOfPessoa},
      {kOtherNs, "Renamed", nullptr, &ArrayOfPessoa},
      {kOtherNs, "Pessoa", nullptr, nullptr},
      {soap::kXmlSchemaNamespace, "string", nullptr, &soap::XsString},
      {soap::kXmlSchemaNamespace, "base64Binary", nullptr, &soap::XsBase64Binary},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.uri + " " + c.xml).toStdString());
    EXPECT_EQ(t.URIToClass(c.uri, c.xml), c.cls);
    EXPECT_EQ(t.XSDToTypeInfo(c.uri, c.xml), c.info);
  }

  QString uri, name;
  ASSERT_TRUE(t.ClassToURI(Pessoa, uri, name));  // a class's own XML name is unaffected
  EXPECT_EQ(name, "Pessoa");
  // The array has two entries, and its first one gives the URI.
  ASSERT_TRUE(t.TypeInfoToXSD(ArrayOfPessoa, uri, name));
  EXPECT_EQ(uri, kNs);
  ASSERT_TRUE(t.TypeInfoToXSD(soap::XsDecimal, uri, name));
  EXPECT_EQ(uri, soap::kXmlSchemaNamespace);
  EXPECT_EQ(name, "decimal");
  // An enumeration registered through RegisterXSInfo has an entry, but not a class entry.
  EXPECT_FALSE(t.ClassToURI(TipoPessoa, uri, name));
}

// Look-ups between registrations, and more names than one block of the registry's text store
// holds: every name still answers, the first registered still wins.
TEST(RemotableTypeRegistry, LookUpsBetweenRegistrationsSeeEveryEntry) {
  soap::Registries r(false);
  auto& t = r.types;
  t.RegisterXSClass(Pessoa2, kNs, "Pessoa2", "Pessoa");
  // This look-up makes the registry index the names it has so far; the entries added below have to
  // be picked up by the later ones.
  EXPECT_EQ(t.URIToClass(kNs, "Pessoa"), &Pessoa2);
  t.RegisterXSClass(OtherPessoa, kNs, "Pessoa3", "Pessoa");  // same XML name, later
  std::vector<std::string> names;
  // Each name has at least 37 characters, so 3000 of them come to more than 111,000, against
  // blocks of 32,768.
  for (int i = 0; i < 3000; ++i)
    names.push_back("ClasseComUmNomeLongoParaEncherOBloco" + std::to_string(i));
  // Filled only once the names are complete: the types hold views into those strings, which a
  // growing vector would move.
  std::vector<TypeInfo> types;
  for (const std::string& n : names)
    types.push_back(make(TypeKind::Class, n));
  // A loop of its own, since the registry keys on the address of a TypeInfo and the vector must
  // have stopped growing by then.
  for (TypeInfo& type : types) {
    const std::string_view n = type.name;
    t.RegisterXSClass(type, kOtherNs, r.types.Texts().FromUtf8(n), {});
  }
  EXPECT_EQ(t.URIToClass(kNs, "Pessoa"), &Pessoa2);
  // Steps of 499 check seven types from 0 to 2994, spread over the blocks.
  for (size_t i = 0; i < types.size(); i += 499) {
    const QString n = QString::fromStdString(names[i]);
    EXPECT_EQ(t.URIToClass(kOtherNs, n), &types[i]) << names[i];
    QString uri, name;
    ASSERT_TRUE(t.ClassToURI(types[i], uri, name));
    EXPECT_EQ(name, n);
  }
  EXPECT_EQ(r.types.Texts().FromUtf8("Ação"), QStringLiteral("Ação"));  // not ASCII: as Qt reads it
}

// Every length across the store's chunks of eight, ASCII and with one UTF-8 character at each
// place: the same text as Qt reads, and the texts kept before stay whole.
TEST(TextStore, FromUtf8ReadsAsQtAtEveryLength) {
  soap::TextStore store;
  // Pairs of the store's text and Qt's, compared only after the last call, so that a later write
  // over an earlier text would show.
  std::vector<std::pair<QString, QString>> kept;
  for (int size = 0; size <= 40; ++size) {
    std::string ascii;
    // Gives characters from A to z, 58 in a row, with the start shifted by the length so that
    // neighbouring sizes differ.
    for (int i = 0; i < size; ++i)
      ascii += char('A' + (i * 7 + size) % 58);
    kept.emplace_back(store.FromUtf8(ascii), QString::fromUtf8(ascii));
    for (int at = 0; at < size; ++at) {
      std::string text = ascii;
      // Two bytes take the place of one, so the text grows to size + 1 bytes and is no longer
      // ASCII at just this place.
      text.replace(size_t(at), 1, "\xc3\xa7");  // ç
      kept.emplace_back(store.FromUtf8(text), QString::fromUtf8(text));
    }
  }
  for (const auto& [got, expected] : kept)
    EXPECT_EQ(got, expected);
}

// Folding at every length, with the characters beside A and Z, and one character beyond ASCII
// (below and above U+8000) at each place: as Qt folds, in the store and as a copy.
TEST(TextStore, FoldedFoldsAsQtAtEveryLength) {
  soap::TextStore store;
  // Twelve characters, taken in steps of 5. As 5 and 12 share no factor, twelve steps in a row use
  // each of them once.
  const QString alphabet = QStringLiteral("@AbZ[`az{M0_");
  std::vector<std::pair<QString, QString>> kept;
  for (int size = 0; size <= 40; ++size) {
    QString ascii;
    for (int i = 0; i < size; ++i)
      ascii += alphabet[(i * 5 + size) % alphabet.size()];
    // The lower-case text has no capitals and so covers the case where the name is returned as it
    // is.
    std::vector<QString> texts = {ascii, ascii.toLower()};
    // U+FF21 is negative as a signed 16-bit number and U+00C7 is not, so both sides of the signed
    // compare are tried.
    for (int at = 0; at < size; ++at)
      for (const QChar beyond : {QChar(0xC7), QChar(0xFF21)}) {  // Ç, fullwidth A
        QString text = ascii;
        text[at] = beyond;
        texts.push_back(text);
      }
    for (const QString& text : texts) {
      kept.emplace_back(store.Folded(text), text.toCaseFolded());
      EXPECT_EQ(store.FoldedCopy(text), text.toCaseFolded()) << text.toStdString();
    }
  }
  for (const auto& [got, expected] : kept)
    EXPECT_EQ(got, expected);
}

TEST(InvokableClassRegistry, CallsForAnUnknownInterfaceAreIgnored) {
  soap::Registries r;
  auto& inv = r.invokable;
  inv.RegisterDefaultSOAPAction(IUnknownIntf, "x");
  inv.RegisterInvokeOptions(IUnknownIntf, ioDocument);
  inv.RegisterMethodInfo(IUnknownIntf, "Op", "", "[ReturnName=\"r\"]", soap::flagOptional);
  inv.RegisterParamInfo(IUnknownIntf, "Op", "p", "", "", soap::flagNillable);
  // Parentheses ask for four false marks; braces would make a list of the two values.
  EXPECT_EQ(changes(r.journal), (std::vector<bool>(4, false)));
  EXPECT_EQ(inv.GetInterface(IUnknownIntf), nullptr);
  EXPECT_TRUE(inv.Entries().empty());
}

TEST(InvokableClassRegistry, RepeatedInterfaceKeepsItsFirstEntry) {
  soap::Registries r;
  auto& inv = r.invokable;
  inv.RegisterInterface(ISMP, soap::kWcfDefaultNamespace, "utf-8", "", "");
  inv.RegisterInterface(ISMP, "urn:else", "ISO-8859-1", "", "");
  inv.RegisterInvokeOptions(ISMP, ioDocument);
  // Setting the same options again succeeds but changes nothing, hence the last false below.
  inv.RegisterInvokeOptions(ISMP, ioDocument);
  EXPECT_EQ(changes(r.journal), (std::vector<bool>{true, false, true, false}));
  ASSERT_EQ(inv.Entries().size(), 1u);
  // Namespace and encoding are still those of the first call.
  const auto* e = inv.GetInterface(ISMP);
  EXPECT_EQ(e->ns, soap::kWcfDefaultNamespace);
  EXPECT_TRUE(e->hasNamespace);
  EXPECT_EQ(e->wsdlEncoding, "utf-8");
  EXPECT_EQ(inv.GetInvokeOptions(ISMP), ioDocument);

  soap::Registries r2;
  // An empty namespace still registers the interface, but hasNamespace stays false.
  r2.invokable.RegisterInterface(ISMP, "", "", "", "");
  EXPECT_FALSE(r2.invokable.GetInterface(ISMP)->hasNamespace);
}

TEST(InvokableClassRegistry, MethodFlagsReplacedParamFlagsOredNamesWithoutCase) {
  soap::Registries r;
  auto& inv = r.invokable;
  inv.RegisterInterface(ISMP, soap::kWcfDefaultNamespace, "utf-8", "", "");
  // Comes before any method call: naming a parameter is enough to create the method, and its
  // spelling here is the one that stays.
  inv.RegisterParamInfo(ISMP, "InsereSMP", "smp", "", "[Namespace=\"a\"]", soap::flagNillable);
  inv.RegisterMethodInfo(ISMP, "insereSMP", "", "[ReturnName=\"InsereSMPResult\"]",
                         soap::flagOptional | soap::flagNillable);
  inv.RegisterMethodInfo(ISMP, "INSERESMP", "", "[ReturnName=\"InsereSMPResult\"]",
                         soap::flagUnqualified);
  // Matches smp despite the case. The options change from a to b and flagOptional joins
  // flagNillable, so this counts as a change; the same values again, in the next call, do not.
  inv.RegisterParamInfo(ISMP, "InsereSMP", "SMP", "", "[Namespace=\"b\"]", soap::flagOptional);
  inv.RegisterParamInfo(ISMP, "InsereSMP", "smp", "", "[Namespace=\"b\"]", soap::flagOptional);

  EXPECT_EQ(changes(r.journal), (std::vector<bool>{true, true, true, true, true, false}));
  const auto* e = inv.GetInterface(ISMP);
  ASSERT_EQ(e->methods.size(), 1u);
  const auto& m = e->methods[0];
  EXPECT_EQ(m.name, "InsereSMP");  // as first mentioned
  // The second method call replaced optional and nillable with unqualified alone.
  EXPECT_EQ(m.flags, soap::flagUnqualified);
  ASSERT_EQ(m.params.size(), 1u);
  EXPECT_EQ(m.params[0].name, "smp");
  EXPECT_EQ(m.params[0].flags, soap::flagNillable | soap::flagOptional);
  EXPECT_EQ(m.params[0].options, "[Namespace=\"b\"]");
  EXPECT_EQ(inv.GetReturnName(ISMP, "InsereSMP"), "InsereSMPResult");
  // Nothing was registered for BuscaSMP, so the default return name answers.
  EXPECT_EQ(inv.GetReturnName(ISMP, "BuscaSMP"), "return");
  // No external name was given, so the parameter's own name is returned.
  EXPECT_EQ(inv.GetParamExternalName(ISMP, "InsereSMP", "smp"), "smp");
  // Folded as Unicode folds them, beyond ASCII too; the characters beside A and Z stay as they are.
  inv.RegisterParamInfo(ISMP, "InsereSMP", "Ação", "acao", "", 0);
  inv.RegisterParamInfo(ISMP, "InsereSMP", "@[", "arroba", "", 0);
  EXPECT_EQ(inv.GetParamExternalName(ISMP, "INSERESMP", "AÇÃO"), "acao");
  EXPECT_EQ(inv.GetParamExternalName(ISMP, "InsereSMP", "@["), "arroba");
  // The characters @ and [ stand just outside A to Z, and adding 32 to them gives ` and {. A range
  // one too wide at either end would fold them and risk a match here.
  EXPECT_NE(inv.GetParamExternalName(ISMP, "InsereSMP", "`{"), "arroba");
}

TEST(InvokableClassRegistry, SoapActionExpansion) {
  struct Case {
    bool registerAction;
    QString action;
    QString method;
    QString expected;
  };
  const QString wcf = soap::kWcfDefaultNamespace;
  // A method the interface declares is put in with its declared spelling, while averbaATM, which
  // it does not declare, goes in as the caller wrote it. The placeholder is replaced wherever it
  // occurs, twice in one row.
  const Case cases[] = {
      {true, wcf + "ISMP/%operationName%", "InsereSMP", wcf + "ISMP/InsereSMP"},
      {true, wcf + "ISMP/%operationName%", "insereSMP", wcf + "ISMP/InsereSMP"},  // declared case
      {true, wcf + "%operationName%", "BuscaSMP", wcf + "BuscaSMP"},
      {true, "urn:ATMWebSvr#%operationName%", "averbaATM", "urn:ATMWebSvr#averbaATM"},
      {true, "%operationName%/%operationName%", "BuscaSMP", "BuscaSMP/BuscaSMP"},
      {true, "", "InsereSMP", ""},
      {false, "", "InsereSMP", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.action + " " + c.method).toStdString());
    soap::Registries r;
    r.invokable.RegisterInterface(ISMP, wcf, "utf-8", "", "");
    if (c.registerAction) r.invokable.RegisterDefaultSOAPAction(ISMP, c.action);
    // An empty action that was registered and no action at all both give an empty result; only
    // this flag tells them apart.
    EXPECT_EQ(r.invokable.GetInterface(ISMP)->hasDefaultSOAPAction, c.registerAction);
    EXPECT_EQ(r.invokable.GetSOAPAction(ISMP, c.method), c.expected);
  }
}

TEST(OptionText, ExactFormAndLookUp) {
  EXPECT_EQ(soap::OptionText({{"ReturnName", "return"}}), "[ReturnName=\"return\"]");
  const QString both = soap::OptionText(
      {{"Namespace", "http://x/y"}, {"ArrayItemName", "SMPPontoModeloIntegracao"}});
  EXPECT_EQ(both, "[Namespace=\"http://x/y\", ArrayItemName=\"SMPPontoModeloIntegracao\"]");
  // With no value left, the result is an empty string and not a pair of brackets.
  EXPECT_EQ(soap::OptionText({{"Namespace", ""}}), "");
  EXPECT_EQ(soap::OptionValue(both, "ArrayItemName"), "SMPPontoModeloIntegracao");
  EXPECT_EQ(soap::OptionValue(both, "Namespace"), "http://x/y");
  EXPECT_EQ(soap::OptionValue(both, "Name"), "");  // not a suffix of another key
}

TEST(Journal, StableTextForm) {
  soap::Registries r;
  r.journal.SetUnit("Unit1");
  // The quotes inside the URI check the escaping; type names are written without quotes around
  // them.
  r.types.RegisterXSInfo(ArrayOfPessoa, "urn:a \"b\"", "ArrayOfPessoa", "");
  // ISMP was not registered here, so the call is ignored, yet it still takes number 2 in the
  // journal.
  r.invokable.RegisterMethodInfo(ISMP, "Op", "", "", soap::flagOptional | soap::flagUnqualified);
  EXPECT_EQ(r.journal.Text(),
            "1 Unit1 RegisterXSInfo(ArrayOfPessoa, \"urn:a \\\"b\\\"\", \"ArrayOfPessoa\", \"\") "
            "changed\n"
            "2 Unit1 RegisterMethodInfo(ISMP, \"Op\", \"\", \"\", [oq]) ignored\n");
}

}  // namespace
