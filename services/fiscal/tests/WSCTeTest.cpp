/*
 * Tests the CT-e unit beyond its call counts: external names, operation entries, property tables,
 * name lookups and the order in which a vehicle frees what it holds. Most checks read one set of
 * registries holding this unit alone, either through its journal of calls or through its type
 * entries. Tests that need another mix, such as a single block or the NF-e unit beside this one,
 * build their own registries. Classes shared with the NF-e unit are checked against NF-e tables,
 * with the type names that differ here translated first.
 */
#include "DestroyLog.h"
#include "ExpectPropertyTable.h"
#include "UnitCalls.h"
#include "WSCTe.h"
#include "WSNFe.h"

#include <gtest/gtest.h>

#include <QMap>

namespace {

// The prefix shared by the data contract namespaces below; the tables give just the part that
// follows it.
const QString kDc = "http://schemas.datacontract.org/2004/07/";

// Handed out as const, so no test can register into it and change what the next one sees.
const soap::Registries& unitRegistries() {
  return UnitAlone(WSCTe::unitDescriptor);
}

using Block = void (*)(TRemotableTypeRegistry&);
// The order is the order in which the unit runs its blocks, and index + 1 is the block number
// reported by the split test. The loop there counts to 4, so a fifth block needs a change in both
// places.
constexpr Block kBlocks[] = {WSCTe::RegisterCTeTypes1, WSCTe::RegisterCTeTypes2,
                             WSCTe::RegisterCTeTypes3, WSCTe::RegisterCTeTypes4};

// The journal's counts and the blocks' boundaries are BlockUnitsTest.cpp's table.
// External names: every type class, five element classes and four arrays and enumerations.
TEST(WSCTe, ExternalNames) {
  const QStringList calls = UnitCalls(WSCTe::unitDescriptor);
  int classesWithExternal = 0;
  QStringList infosWithExternal;
  for (const QString& c : calls) {
    // The fourth argument of the call is the external name. A class without one ends in an empty
    // string followed by False and Default, so any other ending means that a name is given.
    if (c.startsWith("RegisterXSClass") && !c.endsWith(R"(, "", False, Default))"))
      ++classesWithExternal;
    // RegisterXSInfo has its external name as the last argument, so here an empty string right
    // before the bracket means none.
    if (c.startsWith("RegisterXSInfo") && !c.endsWith(R"(, ""))")) infosWithExternal << typeOf(c);
  }
  // Of the unit's 238 class registrations 119 are type classes. With the five element classes
  // listed below, 124 carry an external name and 114 do not.
  EXPECT_EQ(classesWithExternal, 119 + 5);
  // The names come in journal order. Each ends in a 2 that its XML name lacks, as with
  // ArrayOfCTe2, which is ArrayOfCTe in the XML, so the registration has to supply the real name.
  EXPECT_EQ(infosWithExternal, (QStringList{"UnidadeMedida2", "ArrayOfMotorista2", "ArrayOfCTe2",
                                            "ArrayOfObservacao2"}));
  struct Element {
    const char* name;
    const char* ns;
    const char* xml;
  };
  // These element classes have a number in their C++ name that the XML does not have, which is why
  // they need an external name although they are not type classes.
  for (const Element& e :
       {Element{"CTe2", "Dominio.ObjetosDeValor.WebService.CTe", "CTe"},
        Element{"CTeComplementar2", "Dominio.ObjetosDeValor.Davodeduri.CTe", "CTeComplementar"},
        Element{"Observacao2", "Dominio.ObjetosDeValor.CTe", "Observacao"},
        Element{"Motorista2", "Dominio.ObjetosDeValor.Davodeduri.Carga", "Motorista"},
        Element{"CentroResultado2", "Dominio.ObjetosDeValor.Davodeduri.Financeiro",
                "CentroResultado"}}) {
    // The class name fills both places marked %1. For the first row the call starts with
    // RegisterXSClass(CTe2, has the WebService.CTe namespace, then "CTe2" and the external name
    // "CTe".
    const QString call = QString("RegisterXSClass(%1, \"%2%3\", \"%1\", \"%4\", False, Default)")
                             .arg(e.name, kDc, e.ns, e.xml);
    EXPECT_TRUE(calls.contains(call)) << call.toStdString();
  }
}

TEST(WSCTe, OperationEntries) {
  const soap::TypeInfo& icte = soap::TypeInfoOf<WSCTe::ICTe>();
  ASSERT_EQ(icte.methods.size(), 42u);
  size_t params = 0;
  for (const soap::MethodInfo& m : icte.methods)
    params += m.params.size();
  // More parameters are declared than the 110 RegisterParamInfo calls in the journal, even though
  // results such as QuitarTituloCTeResult take a call too, because plain numbers get none.
  EXPECT_EQ(params, 115u);
  EXPECT_EQ(icte.guid, "{34419398-8DEB-8BCA-3692-08ABF2F5E622}");
  const QStringList calls = UnitCalls(WSCTe::unitDescriptor);
  const QString enums = kDc + "Dominio.ObjetosDeValor.Davodeduri.Enumeradores";
  // The enumeration parameter: its namespace and no flags; ints and decimals have no entry.
  EXPECT_EQ(
      calls.filter(R"("tipoDocumentoRetorno", "", "[Namespace=\")" + enums + R"(\"]", []))").size(),
      12);
  // The search text ends with the closing quote of the operation name, so a longer name with the
  // same beginning does not match. It starts at the bracket, so it finds both the method call and
  // the parameter calls.
  const QStringList quitar = calls.filter(R"((ICTe, "QuitarTituloCTe")");
  // One operation in full. The method call names its result through ReturnName, and the result
  // then has a parameter entry of its own after the two arguments, with the namespace of its type.
  EXPECT_EQ(
      quitar,
      (QStringList{
          R"(RegisterMethodInfo(ICTe, "QuitarTituloCTe", "", "[ReturnName=\"QuitarTituloCTeResult\"]", [on]))",
          R"(RegisterParamInfo(ICTe, "QuitarTituloCTe", "dataPagamento", "", "", [n]))",
          R"(RegisterParamInfo(ICTe, "QuitarTituloCTe", "observacao", "", "", [n]))",
          R"(RegisterParamInfo(ICTe, "QuitarTituloCTe", "QuitarTituloCTeResult", "", "[Namespace=\"http://schemas.datacontract.org/2004/07/RUZ.WebService\"]", [n]))"}));
  // An array parameter needs ArrayItemName besides its namespace, since the tag of the items, CTe,
  // cannot be read from the parameter name Ctes.
  EXPECT_TRUE(calls.contains(
      R"(RegisterParamInfo(ICTe, "IntegrarDadosCTesAnteriores", "Ctes", "", "[Namespace=\"http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.Davodeduri.CTe\", ArrayItemName=\"CTe\"]", [n]))"));
  // This parameter has a namespace outside the data contract prefix and an empty flag list.
  EXPECT_TRUE(calls.contains(
      R"(RegisterParamInfo(ICTe, "EnviarArquivoXMLCTe", "arquivo", "", "[Namespace=\"http://schemas.microsoft.com/Message\"]", []))"));
  // The default action holds the interface name and a place for the operation, which the lookup
  // fills in.
  EXPECT_EQ(unitRegistries().invokable.GetSOAPAction(icte, "EnviarCTe"),
            "http://tempuri.org/ICTe/EnviarCTe");
}

// Finds the block of each class by running the blocks one at a time, then walks the whole unit and
// lists the pairs whose two classes landed in different blocks.
TEST(WSCTe, TypeAndElementClassesSplitAcrossBlocks) {
  QMap<QString, int> blockOf;
  for (int b = 0; b < 4; ++b) {
    // With shared registries a later block would see the classes of the earlier ones and overwrite
    // their block numbers.
    soap::Registries r;
    kBlocks[b](r.types);
    for (const auto& e : r.types.Entries())
      if (e.isClass) blockOf[TypeName(*e.type)] = b + 1;
  }
  // Type and element class in different blocks, the type class always first.
  QStringList split;
  for (const auto& e : unitRegistries().types.Entries()) {
    // Skips entries that are not classes and the type classes themselves. An element class is
    // recognised by its base, which is its type class.
    if (!e.isClass || e.type->base == &soap::RemotableInfo) continue;
    const QString element = TypeName(*e.type), type = TypeName(*e.type->base);
    if (blockOf.value(type) != blockOf.value(element))
      split << QString("%1/%2 %3-%4")
                   .arg(type, element)
                   .arg(blockOf.value(type))
                   .arg(blockOf.value(element));
  }
  // Each entry reads type class, element class, then their blocks. FaturasCTe2 closes block 1 and
  // FaturasCTe opens block 2, hence 1-2. The list follows the order in which the element classes
  // register, so moving a class to another block can change both the numbers and the order here.
  EXPECT_EQ(split, (QStringList{"FaturasCTe2/FaturasCTe 1-2", "Pais2/Pais 1-2",
                                "Localidade2/Localidade 1-2", "Observacao3/Observacao 2-3",
                                "Empresa2/Empresa 2-3", "Viagem2/Viagem 2-4", "Navio2/Navio 2-4",
                                "Porto2/Porto 1-4", "Anexo2/Anexo 1-4",
                                "TipoContainer2/TipoContainer 1-4", "Motorista4/Motorista2 2-4",
                                "MotoristaContato2/MotoristaContato 2-4", "Pessoa2/Pessoa 2-4",
                                "DadosBancarios2/DadosBancarios 1-4", "Schedule2/Schedule 1-4",
                                "TerminalPorto2/TerminalPorto 1-4", "ICMS2/ICMS 3-4"}));
}

TEST(WSCTe, ServiceSideFreightBillAgainstItsTable) {
  const soap::TypeInfo& cte = soap::TypeInfoOf<WSCTe::CTe4>();
  // Each row gives a property and its type. For arrays the item type is the C++ class, and the
  // quoted word is the tag in the XML: Motoristas holds Motorista4 objects written as Motorista.
  // Names such as FlagIsendoContribuicoes and InticativoRetencaoIss are expected exactly as
  // spelled, so correcting them here alone breaks the match.
  ExpectPropertyTable(
      cte, unitRegistries().types,
      {
          {"Afretamento", "Boolean"},
          {"AliquotaCofins", "decimal"},
          {"AliquotaISS", "decimal"},
          {"AliquotaIcmsDestinatario", "decimal"},
          {"AliquotaIcmsPobreza", "decimal"},
          {"AliquotaIcmsRemetente", "decimal"},
          {"AliquotaPis", "decimal"},
          {"CFOP", "Integer"},
          {"CTeFaturadoExclusivamente", "Boolean"},
          {"CentroResultado", "CentroResultado3"},
          {"CentroResultadoDestinatario", "CentroResultado3"},
          {"CentroResultadoEscrituracao", "CentroResultado3"},
          {"Chave", "text"},
          {"ChaveCTeVinculado", "text"},
          {"Containeres", R"re(ArrayOfContainer (items Container2, element "Container"))re"},
          {"ContasContabeis",
           R"re(ArrayOfContaContabil (items ContaContabil2, element "ContaContabil"))re"},
          {"DataAnulacao", "text"},
          {"DataAutorizacao", "text"},
          {"DataCancelamento", "text"},
          {"DataColeta", "text"},
          {"DataETA", "text"},
          {"DataEmbarque", "text"},
          {"DataEmissao", "text"},
          {"DataEmissaoBoleto", "text"},
          {"DataEmissaoFatura", "text"},
          {"DataEmissaoMDFeVinculado", "text"},
          {"DataEntrega", "text"},
          {"DataPreviaVencimento", "text"},
          {"DataPrevisaoEntrega", "text"},
          {"Destinatario", "Pessoa2"},
          {"DocumentoGlobalizado", "Boolean"},
          {"Documentos",
           R"re(ArrayOfDocumentosCTe (items DocumentosCTe2, element "DocumentosCTe"))re"},
          {"DocumentosAnterior",
           R"re(ArrayOfCTeAnterior (items CTeAnterior2, element "CTeAnterior"))re"},
          {"Expedidor", "Pessoa2"},
          {"FlagDebitoIcms", "Boolean"},
          {"FlagDebitoPisCofins", "Boolean"},
          {"FlagIsendoContribuicoes", "Boolean"},
          {"FlagIsentoIcms", "Boolean"},
          {"FlagIsentoPisCofins", "Boolean"},
          {"InticativoRetencaoIss", "Boolean"},
          {"ItemServico", "text"},
          {"LocalidadeFimPrestacao", "Localidade2"},
          {"LocalidadeInicioPrestacao", "Localidade2"},
          {"Lotacao", "Boolean"},
          {"MensagemRetornoSefaz", "text"},
          {"Modelo", "text"},
          {"MotivoCancelamento", "text"},
          {"Motoristas", R"re(ArrayOfMotorista (items Motorista4, element "Motorista"))re"},
          {"MunicipioColeta", "text"},
          {"MunicipioEntrega", "text"},
          {"MunicipioRemetente", "text"},
          {"NaturezaOperacao", "text"},
          {"NaturezaServico", "text"},
          {"Numero", "Integer"},
          {"NumeroBoleto", "text"},
          {"NumeroCEFEEDER", "text"},
          {"NumeroCEMercante", "text"},
          {"NumeroCTeAnulacao", "text"},
          {"NumeroCTeComplementar", "text"},
          {"NumeroCTeDuplicado", "text"},
          {"NumeroCTeOriginal", "text"},
          {"NumeroCTeSubstituto", "text"},
          {"NumeroCarga", "text"},
          {"NumeroControle", "text"},
          {"NumeroControleCTeAnulacao", "text"},
          {"NumeroControleCTeComplementar", "text"},
          {"NumeroControleCTeDuplicado", "text"},
          {"NumeroControleCTeOriginal", "text"},
          {"NumeroControleCTeSubstituto", "text"},
          {"NumeroMDFeVinculado", "text"},
          {"NumeroManifesto", "text"},
          {"NumeroManifestoFEEDER", "text"},
          {"NumeroManifestoTransbordo", "text"},
          {"NumeroNFSePrefeitura", "text"},
          {"NumeroProtocoloANTAQ", "text"},
          {"NumeroTitulo", "Integer"},
          {"ObservacoesContribuinte",
           R"re(ArrayOfObservacao2 (items Observacao4, element "Observacao"))re"},
          {"OcorreuSinistroAvaria", "Boolean"},
          {"PDF", "text"},
          {"PDFBoleto", "text"},
          {"PercentualIcmsDestinatario", "decimal"},
          {"PercentualIcmsRemetente", "decimal"},
          {"Peso", "decimal"},
          {"PesoCubado", "decimal"},
          {"PesoFaturado", "decimal"},
          {"PossuiCTeComplementar", "Boolean"},
          {"PrazoPgtoCliente", "text"},
          {"PrazoPgtoSacado", "text"},
          {"ProdutoPredominante", "text"},
          {"Protocolo", "Integer"},
          {"ProtocoloAutorizacao", "text"},
          {"ProtocoloCancelamentoInutilizacao", "text"},
          {"ProtocoloCarga", "Integer"},
          {"ProtocolosDePedidos", R"re(ArrayOfint (items Integer, element "int"))re"},
          {"Recebedor", "Pessoa2"},
          {"Remetente", "Pessoa2"},
          {"SFCSacado", "text"},
          {"Serie", "Integer"},
          {"SituacaoCTeSefaz", "SituacaoCTeSefaz"},
          {"StatusMDFeVinculado", "StatusMDFe"},
          {"TipoCTE", "TipoCTE"},
          {"TipoDocumentoFiscal", "text"},
          {"TipoIcms", "text"},
          {"TipoModal", "TipoModal"},
          {"TipoOperacao", "TipoOperacao2"},
          {"TipoServico", "TipoServico"},
          {"TipoTomador", "TipoTomador"},
          {"Tomador", "Pessoa2"},
          {"TransportadoraEmitente", "Empresa2"},
          {"ValorBaseIcms", "decimal"},
          {"ValorBaseIcmsDestinatario", "decimal"},
          {"ValorBaseIcmsPobreza", "decimal"},
          {"ValorBaseIcmsRemetente", "decimal"},
          {"ValorFrete", "FreteValor2"},
          {"ValorIcmsDestinatario", "decimal"},
          {"ValorIcmsPobreza", "decimal"},
          {"ValorIcmsReduzido", "decimal"},
          {"ValorIcmsRemetente", "decimal"},
          {"ValorIss", "decimal"},
          {"ValorReducao", "decimal"},
          {"ValorTaxaFeeder", "decimal"},
          {"ValorTotalMercadoria", "decimal"},
          {"Veiculo", "Veiculo2"},
          {"VersaoCTE", "text"},
          {"XML", "text"},
          {"XMLAutorizacao", "text"},
          {"XMLCancelamento", "text"},
      });
  // CTe2 is the element class of CTe4 and gets the properties checked above by inheritance.
  EXPECT_EQ(soap::TypeInfoOf<WSCTe::CTe2>().base, &cte);
}

// The shared classes carry the NF-e tables read through the rename map.
std::vector<PropertyRow> renamed(std::initializer_list<PropertyRow> nfeRows,
                                 std::vector<std::string>& storage) {
  // The left side is the NF-e name, the right side the name of the same type in this unit. No
  // right side appears on the left, so a word that has been renamed is not renamed a second time
  // by a later pair.
  static const std::pair<QString, QString> map[] = {{"Empresa3", "Empresa2"},
                                                    {"Motorista2", "Motorista4"},
                                                    {"CentroResultado2", "CentroResultado4"},
                                                    {"UnidadeMedida", "UnidadeMedida2"}};
  // The rows keep pointers into these strings. Without the reserve, a growing vector would move
  // them, and the text of a short string moves with its object, leaving the earlier pointers
  // dangling.
  storage.reserve(nfeRows.size());
  std::vector<PropertyRow> rows;
  for (const PropertyRow& r : nfeRows) {
    // Splitting at spaces lets whole words be compared, so Motorista2 is renamed but
    // MotoristaContato2 and the quoted tag "Motorista" are left alone.
    QStringList words = QString::fromUtf8(r.type).split(' ');
    for (QString& w : words) {
      for (const auto& [from, to] : map) {
        // A type name may have a comma attached, as in "ArrayOfMotorista of Motorista2, items
        // ...". The replacement touches the name and keeps the comma, giving "Motorista4,".
        if (w == from || w == from + ",") w.replace(from, to);
      }
    }
    storage.push_back(words.join(' ').toStdString());
    // The property name stays as it is; only the type text goes through the map. The pointer is
    // valid for as long as the caller keeps storage.
    rows.push_back({r.name, storage.back().c_str()});
  }
  return rows;
}

void expectRenamedTable(const soap::TypeInfo& cls, std::initializer_list<PropertyRow> nfeRows) {
  // This must outlive the rows, which point into it, so it is declared here and not inside
  // renamed().
  std::vector<std::string> storage;
  const std::vector<PropertyRow> rows = renamed(nfeRows, storage);
  ExpectPropertyTable(cls, unitRegistries().types, rows);
}

TEST(WSCTe, SharedClassesTakeTheNFeTablesWithTheRenameMap) {
  // The rows below use NF-e names. Transportador is written as Empresa3 and compared as Empresa2,
  // CentroResultado2 becomes CentroResultado4, and the items of Motoristas become Motorista4.
  // Names outside the map must be the same in both units.
  expectRenamedTable(
      soap::TypeInfoOf<WSCTe::Veiculo2>(),
      {
          {"Anexos", R"re(ArrayOfAnexo of Anexo2, items "Anexo")re"},
          {"AnoFabricacao", "Integer"},
          {"AnoModelo", "Integer"},
          {"Ativo", "Boolean"},
          {"CapacidadeKG", "Integer"},
          {"CapacidadeM3", "Integer"},
          {"CapacidadeMaximaTanque", "decimal"},
          {"CentroResultado", "CentroResultado2"},
          {"Codigo", "Integer"},
          {"Cor", "text"},
          {"DataAquisicao", "text"},
          {"DataRetiradaCtrn", "text"},
          {"DataSuspensaoFim", "text"},
          {"DataSuspensaoInicio", "text"},
          {"DataValidadeGR", "text"},
          {"DescricaoMarcaVeiculo", "text"},
          {"DescricaoModeloVeiculo", "text"},
          {"Equipamentos", R"re(ArrayOfEquipamento of Equipamento2, items "Equipamento")re"},
          {"GrupoPessoaSegmento", "GrupoPessoa2"},
          {"KilometragemAtual", "Integer"},
          {"MaxGross", "Integer"},
          {"Modelo", "Modelo2"},
          {"ModeloVeicular", "ModeloVeicular2"},
          {"MotivoBloqueio", "text"},
          {"Motoristas", R"re(ArrayOfMotorista of Motorista2, items "Motorista")re"},
          {"NumeroCartaoValePedagio", "text"},
          {"NumeroChassi", "text"},
          {"NumeroContainer", "text"},
          {"NumeroEquipamentoRastreador", "text"},
          {"NumeroFrota", "text"},
          {"NumeroMotor", "text"},
          {"OrdemReboque", "Integer"},
          {"Placa", "text"},
          {"PossuiRastreador", "Boolean"},
          {"PossuiTagValePedagio", "Boolean, nillable"},
          {"Proprietario", "Proprietario2"},
          {"RNTC", "text"},
          {"Reboques", R"re(ArrayOfVeiculo of Veiculo2, items "Veiculo")re"},
          {"Renavam", "text"},
          {"SegmentoVeiculo", "SegmentoVeiculo2"},
          {"Tara", "Integer"},
          {"TaraContainer", "Integer"},
          {"TecnologiaRastreador", "TecnologiaRastreador2"},
          {"TipoCarroceria", "TipoCarroceria"},
          {"TipoComunicacaoRastreador", "TipoComunicacaoRastreador2"},
          {"TipoPropriedadeVeiculo", "TipoPropriedadeVeiculo"},
          {"TipoRodado", "TipoRodado"},
          {"TipoTagValePedagio", "ModoCompraValePedagioTarget, nillable"},
          {"TipoVeiculo", "TipoVeiculo"},
          {"Transportador", "Empresa3"},
          {"UF", "text"},
          {"ValorContainerAverbacao", "decimal"},
          {"XCampo", "text"},
          {"XTexto", "text"},
      });
  // The class itself is given by its CT-e name, Motorista4, because the map is applied to the
  // types in the rows and not to the class under test.
  expectRenamedTable(
      soap::TypeInfoOf<WSCTe::Motorista4>(),
      {
          {"Ativo", "Boolean, nillable"},
          {"CPF", "text"},
          {"CategoriaCNH", "text"},
          {"Codigo", "Integer"},
          {"CodigoIntegracao", "text"},
          {"DadosBancarios", "DadosBancarios2"},
          {"DataAdmissao", "text"},
          {"DataEmissaoRG", "text"},
          {"DataHabilitacao", "text"},
          {"DataNascimento", "text"},
          {"DataSuspensaoFim", "text"},
          {"DataSuspensaoInicio", "text"},
          {"DataValidadeGR", "text"},
          {"DataVencimentoHabilitacao", "text"},
          {"Email", "text"},
          {"Endereco", "Endereco2"},
          {"Escolaridade", "Escolaridade, nillable"},
          {"EstadoCivil", "EstadoCivil, nillable"},
          {"EstadoRG", "text"},
          {"ListaContatos",
           R"re(ArrayOfMotoristaContato of MotoristaContato2, items "MotoristaContato")re"},
          {"ListaDadosBancarios",
           R"re(ArrayOfDadosBancarios of DadosBancarios2, items "DadosBancarios")re"},
          {"MotivoBloqueio", "text"},
          {"Nome", "text"},
          {"NumeroCartao", "text"},
          {"NumeroHabilitacao", "text"},
          {"NumeroPISPASEP", "text"},
          {"OrgaoEmissorRG", "OrgaoEmissorRG, nillable"},
          {"RG", "text"},
          {"Transportador", "Empresa3"},
          {"tipoMotorista", "TipoMotorista"},
      });
  // Shows the difference between name and type: the property stays UnidadeMedida, while its type
  // is looked for as UnidadeMedida2.
  expectRenamedTable(soap::TypeInfoOf<WSCTe::UnidadeDeMedida2>(),
                     {
                         {"Codigo", "Integer"},
                         {"Descricao", "text"},
                         {"UnidadeMedida", "UnidadeMedida"},
                     });
  // Own declarations: the same names are other types in the NF-e unit.
  EXPECT_NE(&soap::TypeInfoOf<WSCTe::Pessoa2>(), &soap::TypeInfoOf<WSNFe::Pessoa2>());
  // The same name plays different roles in the two units. Here Empresa2 is the type class, while
  // in the NF-e unit it is an element class derived from Empresa4, so a table copied without the
  // map would point at the wrong kind of class.
  EXPECT_EQ(soap::TypeInfoOf<WSCTe::Empresa2>().base, &soap::RemotableInfo);  // a type class here
  EXPECT_EQ(soap::TypeInfoOf<WSNFe::Empresa2>().base, &soap::TypeInfoOf<WSNFe::Empresa4>());
  // UnidadeMedida is a class in this unit and an enumeration in the NF-e unit. The enumeration is
  // called UnidadeMedida2 here, which is the last pair of the rename map.
  EXPECT_EQ(soap::TypeInfoOf<WSCTe::UnidadeMedida>().kind, soap::TypeKind::Class);
  EXPECT_EQ(soap::TypeInfoOf<WSCTe::UnidadeMedida2>().kind, soap::TypeKind::Enumeration);
  EXPECT_EQ(soap::TypeInfoOf<WSNFe::UnidadeMedida>().kind, soap::TypeKind::Enumeration);
}

TEST(WSCTe, NillableScalarsAndWideNumbers) {
  int nillable = 0;
  for (const auto& e : unitRegistries().types.Entries()) {
    // Counts the properties of type classes alone; element classes are left out so that a pair is
    // not counted twice.
    if (!e.isClass || e.type->base != &soap::RemotableInfo) continue;
    for (const soap::PropInfo& p : e.type->props) {
      // Scalar here means whatever is not a class, an array or text, so enumerations count as well
      // as numbers and Booleans. Text is left out by comparing with its one shared type object.
      const bool scalar = p.type->kind != soap::TypeKind::Class &&
                          p.type->kind != soap::TypeKind::Array && p.type != &soap::XsString;
      nillable += scalar && (p.flags & soap::flagNillable);
    }
  }
  EXPECT_EQ(nillable, 41);
  ExpectPropertyTable(soap::TypeInfoOf<WSCTe::ModalFerroviarioFerrovia2>(), unitRegistries().types,
                      {
                          {"Ferrovia", "Double"},
                      });
  const soap::TypeInfo& aereo = soap::TypeInfoOf<WSCTe::ModalAereo2>();
  for (const soap::PropInfo& p : aereo.props) {
    if (p.name == "NumeroMinuta" || p.name == "NumeroOperacionalConhecimentoAereo") {
      EXPECT_EQ(p.type, &soap::XsLong);
      // Compares the whole flag value, so an additional flag fails the check just as a missing one
      // does.
      EXPECT_EQ(p.flags, soap::flagOptional | soap::flagNillable);
    }
  }
}

// Several classes share one XML name, so a lookup needs the namespace to pick the right one.
TEST(WSCTe, SharedXmlNamesResolvePerNamespace) {
  const auto& types = unitRegistries().types;
  struct Case {
    const char* ns;
    const char* xml;
    const soap::TypeInfo* cls;
  };
  // The answer is the type class even where an element class has the same namespace and XML name.
  // CTe2 is also registered as CTe under WebService.CTe, yet the lookup gives CTe4; Motorista4 and
  // CentroResultado4 likewise answer ahead of Motorista2 and CentroResultado2.
  const Case cases[] = {
      {"Dominio.ObjetosDeValor.Davodeduri.CTe", "CTe", &soap::TypeInfoOf<WSCTe::CTe3>()},
      {"Dominio.ObjetosDeValor.WebService.CTe", "CTe", &soap::TypeInfoOf<WSCTe::CTe4>()},
      {"Dominio.ObjetosDeValor", "Motorista", &soap::TypeInfoOf<WSCTe::Motorista3>()},
      {"Dominio.ObjetosDeValor.Davodeduri.Carga", "Motorista",
       &soap::TypeInfoOf<WSCTe::Motorista4>()},
      {"Dominio.ObjetosDeValor.Davodeduri.CTe", "UnidadeMedida",
       &soap::TypeInfoOf<WSCTe::UnidadeMedida3>()},
      {"Dominio.ObjetosDeValor.Davodeduri.Financeiro", "CentroResultado",
       &soap::TypeInfoOf<WSCTe::CentroResultado4>()},
  };
  for (const Case& c : cases)
    EXPECT_EQ(types.URIToClass(kDc + c.ns, c.xml), c.cls) << c.ns << " " << c.xml;
  // Enumerations and arrays are looked up through XSDToTypeInfo, where URIToClass served the
  // classes above.
  EXPECT_EQ(types.XSDToTypeInfo(kDc + "Dominio.Enumeradores", "UnidadeMedida"),
            &soap::TypeInfoOf<WSCTe::UnidadeMedida2>());
  // Two arrays are called ArrayOfCTe in the XML, and the namespace alone tells them apart.
  EXPECT_EQ(types.XSDToTypeInfo(kDc + "Dominio.ObjetosDeValor.Davodeduri.CTe", "ArrayOfCTe"),
            &soap::TypeInfoOf<WSCTe::ArrayOfCTe2>());
  EXPECT_EQ(types.XSDToTypeInfo(kDc + "Dominio.ObjetosDeValor.WebService.CTe", "ArrayOfCTe"),
            &soap::TypeInfoOf<WSCTe::ArrayOfCTe>());

  // In one pair of registries the unit that registers first answers for a shared XML name.
  soap::Registries both;
  // The order of these two calls decides the result below: NF-e comes first, so its Pessoa2
  // answers for the shared name.
  services::InitializeUnit(WSNFe::unitDescriptor, both);
  services::InitializeUnit(WSCTe::unitDescriptor, both);
  EXPECT_EQ(both.types.URIToClass(kDc + "Dominio.ObjetosDeValor.Davodeduri.Pessoas", "Pessoa"),
            &soap::TypeInfoOf<WSNFe::Pessoa2>());
  QString uri, name;
  // The reverse lookup starts from the class, so it does not matter that another class already
  // holds the same name and namespace.
  ASSERT_TRUE(both.types.ClassToURI(soap::TypeInfoOf<WSCTe::Pessoa2>(), uri, name));
  EXPECT_EQ(name, "Pessoa");  // its own XML name is unaffected
}

// Builds a vehicle with filled arrays and single objects, deletes it once and compares the order
// of destruction with the expected addresses.
TEST(WSCTe, DestroyingAVehicleFreesItsArraysThenItsObjects) {
  // The log has to exist before the delete, as it collects the addresses while the destructors
  // run.
  DestroyLog log;
  auto* veiculo = new WSCTe::Veiculo;
  auto* anexo = new WSCTe::Anexo2;
  auto* equipamento = new WSCTe::Equipamento2;
  auto* motorista = new WSCTe::Motorista4;
  auto* reboque = new WSCTe::Veiculo2;
  auto* segundoReboque = new WSCTe::Veiculo2;
  auto* reboqueDoReboque = new WSCTe::Veiculo2;
  auto* centro = new WSCTe::CentroResultado4;
  auto* transportador = new WSCTe::Empresa2;
  auto* capacidade = new TXSDecimal("1000");
  // A trailer with a trailer of its own shows that the order holds at each level: the inner one
  // must go before the trailer that holds it.
  reboque->SetReboques(WSCTe::ArrayOfVeiculo{reboqueDoReboque});
  // The setters run in a different order from the expected destruction, so the result cannot
  // simply mirror the order of assignment. From here on the vehicle owns what it is given.
  veiculo->SetTransportador(transportador);
  veiculo->SetReboques(WSCTe::ArrayOfVeiculo{reboque, segundoReboque});
  veiculo->SetMotoristas(WSCTe::ArrayOfMotorista{motorista});
  veiculo->SetEquipamentos(WSCTe::ArrayOfEquipamento{equipamento});
  veiculo->SetAnexos(WSCTe::ArrayOfAnexo{anexo});
  veiculo->SetCentroResultado(centro);
  veiculo->SetCapacidadeMaximaTanque(capacidade);
  // Arrays go first, in the order Anexos, Equipamentos, Motoristas, Reboques, and the items of one
  // array go from front to back. Then come the single objects CapacidadeMaximaTanque,
  // CentroResultado and Transportador, and the vehicle itself is last.
  const std::vector<const void*> expected{
      anexo,          equipamento, motorista, reboqueDoReboque, reboque,
      segundoReboque, capacidade,  centro,    transportador,    veiculo};
  // This one delete frees all ten objects; deleting any of the others here would free it twice.
  // The comparison that follows uses the pointers as plain addresses and does not read through
  // them.
  delete veiculo;
  EXPECT_EQ(log.order, expected);
}

}  // namespace
