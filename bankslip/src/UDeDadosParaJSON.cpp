/*
 * Builds five lookup lists that describe how record fields map to JSON fields: under each key, a
 * source column, an API name and a value type. Constant tables hold the rows, two Montar overloads
 * turn them into heap lists, and global pointers own the results. InicializarCamposJSON must run
 * before the lists are used, and FinalizarCamposJSON empties them again.
 */
#include "bankslip/UDeDadosParaJSON.h"

// These pointers are null until InicializarCamposJSON runs and null again after
// FinalizarCamposJSON, so a reader has to stay between the two calls.
std::unique_ptr<TListaCampos> ListaCamposBoleto;
std::unique_ptr<TListaCampos> ListaCamposImpressao;
std::unique_ptr<TListaCampos> ListaCamposCedente;
std::unique_ptr<TListaCampos> ListaCamposConta;
std::unique_ptr<TListaCampos> ListaCamposConvenio;

// Linear search with an exact, case-sensitive comparison. If a key occurs twice the lower position
// wins; an unknown key gives -1, which a caller must test before using it as an index.
int TListaCampos::IndexOf(const QString& chave) const {
  for (int i = 0; i < Count(); ++i) {
    if (m_itens[size_t(i)].first == chave) return i;
  }
  return -1;
}

namespace {

using T = TJSONTipoCampo;

// Row for the lists whose entries know both names. The pointers refer to string literals, so a
// table is a compile-time constant and owns nothing.
struct Campo {
  const char* colunaDataSet;  // also the key
  const char* colunaAPI;
  T tipo;
};

// Lookups in this list go by the column: VALOR is found, TituloValor is not. VALOR is also the one
// row typed as money; dates and day counts are typed as strings.
constexpr Campo kCamposBoleto[] = {
    {"LOCAL_PAGAMENTO", "TituloLocalPagamento", T::tpString},
    {"CONTA_CORRENTE_DEFAULT", "CedenteContaNumero", T::tpString},
    {"DIGITO_CONTA_CORRENTE_DEFAULT", "CedenteContaNumeroDV", T::tpString},
    {"ID_ESPECIE_COBRANCA", "CedenteConvenioNumero", T::tpString},
    {"CODIGO_BANCO", "CedenteContaCodigoBanco", T::tpString},
    {"CNPJ_CLIENTE", "SacadoCPFCNPJ", T::tpString},
    {"EMAIL_FINANCEIRO", "SacadoEmail", T::tpString},
    {"ENDERECO_NUMERO_PLUGBOLETO", "SacadoEnderecoNumero", T::tpString},
    {"BAIRRO", "SacadoEnderecoBairro", T::tpString},
    {"CEP", "SacadoEnderecoCep", T::tpString},
    {"CIDADE", "SacadoEnderecoCidade", T::tpString},
    {"COMPLEMENTO_CEDENTE", "SacadoEnderecoComplemento", T::tpString},
    {"ENDERECO", "SacadoEnderecoLogradouro", T::tpString},
    {"SacadoEnderecoPais", "SacadoEnderecoPais", T::tpString},
    {"UF", "SacadoEnderecoUf", T::tpString},
    {"NOME_CLIENTE", "SacadoNome", T::tpString},
    {"SacadoTelefone", "SacadoTelefone", T::tpString},
    {"SacadoCelular", "SacadoCelular", T::tpString},
    {"DATA_EMISSAO", "TituloDataEmissao", T::tpString},
    {"DATA_VENCIMENTO", "TituloDataVencimento", T::tpString},
    {"NUMERO_TITULO_BANCO", "TituloNossoNumero", T::tpString},
    {"NUMERO_TITULO", "TituloNumeroDocumento", T::tpString},
    {"VALOR", "TituloValor", T::tpMoney},
    {"ACEITE_COBRANCA", "TituloAceite", T::tpString},
    {"TituloDocEspecie", "TituloDocEspecie", T::tpString},
    {"", "TituloCodDesconto", T::tpString},
    {"DATA_DESCONTO", "TituloDataDesconto", T::tpString},
    {"DESCONTO", "TituloValorDescontoTaxa", T::tpString},
    {"", "TituloCodDesconto2", T::tpString},
    {"", "TituloDataDesconto2", T::tpString},
    {"", "TituloValorDescontoTaxa2", T::tpString},
    {"", "TituloCodigoJuros", T::tpString},
    {"", "TituloDataJuros", T::tpString},
    {"", "TituloValorJuros", T::tpString},
    {"TituloCodigoMulta", "TituloCodigoMulta", T::tpString},
    {"TituloDataMulta", "TituloDataMulta", T::tpString},
    {"MULTA", "TituloValorMultaTaxa", T::tpString},
    {"TituloCodProtesto", "TituloCodProtesto", T::tpString},
    {"DIAS_PROTESTO", "TituloPrazoProtesto", T::tpString},
    {"", "TituloCodBaixaDevolucao", T::tpString},
    {"", "TituloPrazoBaixa", T::tpString},
    {"", "TituloSacadorAvalista", T::tpString},
    {"", "TituloSacadorAvalistaEndereco", T::tpString},
    {"", "TituloSacadorAvalistaCidade", T::tpString},
    {"", "TituloSacadorAvalistaCEP", T::tpString},
    {"", "TituloSacadorAvalistaUF", T::tpString},
    {"", "TituloInscricaoSacadorAvalista", T::tpString},
    {"", "TituloEmissaoBoleto", T::tpString},
    {"", "TituloCategoria", T::tpString},
    {"", "TituloPostagemBoleto", T::tpString},
    {"", "TituloCodEmissaoBloqueto", T::tpString},
    {"", "TituloOutrosAcrescimos", T::tpString},
    {"", "TituloInformacoesAdicionais", T::tpString},
    {"", "TituloInstrucoes", T::tpString},
    {"", "TituloParcela", T::tpString},
    {"", "TituloVariacaoCarteira", T::tpString},
    {"", "TituloCodigoReferencia", T::tpString},
    {"", "TituloTipoCobranca", T::tpString},
};

// The print type has a list of its own, so it is not found through ListaCamposBoleto.
constexpr Campo kCamposImpressao[] = {
    {"TIPO_IMPRESSAO_PLUGBOLETO", "TipoImpressao", T::tpInteger},
};

// The last three lists are keyed by the API field; their entries carry no names.
struct CampoAPI {
  // Serves only as the key. Montar does not copy it into the entry, so code holding just an entry
  // cannot tell which API field it belongs to.
  const char* chave;
  T tipo;
};

// Every row is a string, the CEP and the document number included, which lets leading zeros
// survive.
constexpr CampoAPI kCamposCedente[] = {
    {"CedenteRazaoSocial", T::tpString},
    {"CedenteNomeFantasia", T::tpString},
    {"CedenteCPFCNPJ", T::tpString},
    {"CedenteEnderecoLogradouro", T::tpString},
    {"CedenteEnderecoNumero", T::tpString},
    {"CedenteEnderecoComplemento", T::tpString},
    {"CedenteEnderecoBairro", T::tpString},
    {"CedenteEnderecoCEP", T::tpString},
    {"CedenteEnderecoCidadeIBGE", T::tpString},
    {"CedenteTelefone", T::tpString},
    {"CedenteEmail", T::tpString},
};

// Only the last two rows are booleans; bank code, agency and account are strings, so a code such
// as 001 keeps its zeros.
constexpr CampoAPI kCamposConta[] = {
    {"ContaCodigoBanco", T::tpString},        {"ContaAgencia", T::tpString},
    {"ContaAgenciaDV", T::tpString},          {"ContaNumero", T::tpString},
    {"ContaNumeroDV", T::tpString},           {"ContaTipo", T::tpString},
    {"ContaCodigoBeneficiario", T::tpString}, {"ContaCodigoEmpresa", T::tpString},
    {"ContaValidacaoAtiva", T::tpBoolean},    {"ContaImpressaoAtualizada", T::tpBoolean},
};

// Keys are matched letter for letter, so ConvenioDensidaDeRemessa has to be looked up in exactly
// this spelling. That row and Conta are integers, three rows are booleans and the rest are
// strings.
constexpr CampoAPI kCamposConvenio[] = {
    {"ConvenioNumero", T::tpString},
    {"ConvenioDescricao", T::tpString},
    {"ConvenioCarteira", T::tpString},
    {"ConvenioEspecie", T::tpString},
    {"ConvenioPadraoCNAB", T::tpString},
    {"ConvenioReiniciarDiariamente", T::tpBoolean},
    {"ConvenioNumeroRemessa", T::tpString},
    {"ConvenioUtilizaVan", T::tpBoolean},
    {"Conta", T::tpInteger},
    {"ConvenioDensidaDeRemessa", T::tpInteger},
    {"ConvenioApiId", T::tpString},
    {"ConvenioApiKey", T::tpString},
    {"ConvenioApiSecret", T::tpString},
    {"ConvenioEstacao", T::tpString},
    {"ConvenioNossoNumeroBanco", T::tpBoolean},
};

// Taking the array by reference lets the compiler deduce N, so a row added to a table needs no
// count updated. Each column is used twice, as the key in the list and inside the entry.
template <size_t N>
std::unique_ptr<TListaCampos> Montar(const Campo (&campos)[N]) {
  auto lista = std::make_unique<TListaCampos>();
  for (const Campo& c : campos) {
    const QString coluna = QString::fromLatin1(c.colunaDataSet);
    lista->Add(coluna, std::make_unique<TDeDadosParaJSON>(coluna, QString::fromLatin1(c.colunaAPI),
                                                          c.tipo));
  }
  return lista;
}

// Chosen by the element type of the table. Column and API name are passed as null strings, so an
// entry built here carries only its type.
template <size_t N>
std::unique_ptr<TListaCampos> Montar(const CampoAPI (&campos)[N]) {
  auto lista = std::make_unique<TListaCampos>();
  for (const CampoAPI& c : campos)
    lista->Add(QString::fromLatin1(c.chave),
               std::make_unique<TDeDadosParaJSON>(QString(), QString(), c.tipo));
  return lista;
}

}  // namespace

void InicializarCamposJSON() {
  // The title list stands for all five: while it exists, another call changes nothing. If it alone
  // was released, the next call rebuilds and replaces all five.
  if (ListaCamposBoleto) return;
  ListaCamposBoleto = Montar(kCamposBoleto);
  ListaCamposImpressao = Montar(kCamposImpressao);
  ListaCamposCedente = Montar(kCamposCedente);
  ListaCamposConta = Montar(kCamposConta);
  ListaCamposConvenio = Montar(kCamposConvenio);
}

// Takes the owning pointer by reference so that it is null afterwards; an already empty pointer is
// accepted. Any list other than the title list then stays null while the title list exists,
// because InicializarCamposJSON tests only that one.
void LiberarListaCampos(std::unique_ptr<TListaCampos>& lista) {
  lista.reset();
}

// Walks over addresses, since a unique_ptr cannot be copied into an initializer list. Entries
// obtained earlier must not be used afterwards; a later InicializarCamposJSON builds fresh lists.
void FinalizarCamposJSON() {
  for (auto* lista : {&ListaCamposBoleto, &ListaCamposImpressao, &ListaCamposCedente,
                      &ListaCamposConta, &ListaCamposConvenio})
    LiberarListaCampos(*lista);
}
