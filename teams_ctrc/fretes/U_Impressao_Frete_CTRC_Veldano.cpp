/*
 * Prints one freight bill as cells at fixed rows and columns. ImprimeFreteCTRCVeldano hands
 * ImprimeFrete to ImprimeFretesSelecionados, which runs the print and has it lay out each selected
 * bill. ImprimeFrete prints the table's cells first, then those whose text or column depends on a
 * rule.
 */
#include "fretes/U_Impressao_Frete_CTRC_Veldano.h"

#include "fretes/ImpressaoFreteCTRC.h"

namespace {

// Columns are counted at the job's 17 cpi, so text in this font is wider than its character count:
// 20 characters from column 11 cover 34 columns, up to column 44.
constexpr hostapi::TFonteAtributos C10 = hostapi::kNormal10cpp;
constexpr hostapi::TFonteAtributos C17 = hostapi::kComp17cpp;

// The cells that print one field of the bill; the others are written below.
constexpr CelulaCampo kCelulas[] = {
    {6, 86, false, C10, u"CODIGO_NATUREZA_OPERACAO", Formato::Texto},
    {10, 11, false, C10, u"NOME_REMETENTE", Formato::Texto},
    {17, 11, false, C10, u"NOME_DESTINATARIO", Formato::Texto},
    {28, 1, false, C17, u"DESCRICAO_NATUREZA", Formato::Texto},
    {28, 29, false, C10, u"QTDE_VOLUMES", Formato::Volumes},
    {28, 42, false, C10, u"ESPECIE", Formato::Texto},
    {28, 71, true, C10, u"PESO_FATURA", Formato::Valor},
    {28, 83, true, C10, u"M3_LITROS", Formato::Texto},
    {28, 86, false, C10, u"NOTA_SAIDA_TRANSPORTADA", Formato::Numero},
    {28, 130, true, C10, u"TOTAL_FATURA", Formato::Valor},
    {32, 16, true, C17, u"PESO_FRETE", Formato::Valor},
    {32, 35, true, C10, u"VALOR_SUBTOTAL", Formato::Valor},
    {32, 47, true, C17, u"VALOR_SEC_CAT", Formato::Valor},
    {32, 58, true, C17, u"VALOR_DESPESAS", Formato::Valor},
    {32, 67, true, C17, u"VALOR_PEDAGIO", Formato::Valor},
    {32, 76, true, C17, u"VALOR_OUTROS", Formato::Valor},
    {32, 94, true, C10, u"VALOR_TOTAL", Formato::Valor},
    {32, 110, true, C10, u"BASE_CALCULO", Formato::Valor},
    {32, 119, true, C10, u"ALIQUOTA", Formato::Aliquota},
    {32, 130, true, C10, u"VALOR_ICMS", Formato::Valor},
    {36, 10, false, C10, u"RAZAO_SOCIAL_TRANSPORTADORA", Formato::Texto},
    {36, 78, false, C10, u"NOME_MOTORISTA", Formato::Texto},
    {37, 10, false, C10, u"ENDERECO_TRANSPORTADORA", Formato::Texto},
    {37, 78, false, C10, u"CNH_MOTORISTA", Formato::Texto},
    {37, 105, false, C10, u"RG_MOTORISTA", Formato::Texto},
    {38, 10, false, C10, u"CIDADE_TRANSPORTADORA", Formato::Texto},
    {38, 78, false, C10, u"PLACA", Formato::Texto},
    {38, 112, false, C10, u"PLACA_CARRETA", Formato::Texto},
    {39, 10, false, C10, u"CGC_TRANSPORTADORA", Formato::Texto},
    {39, 47, false, C10, u"TELEFONE_TRANSPORTADORA", Formato::Texto},
    {39, 78, false, C10, u"CIDADE_PLACA", Formato::Texto},
    {40, 78, false, C10, u"FONE_MOTORISTA", Formato::Texto},
    {40, 105, false, C10, u"CPF_MOTORISTA", Formato::Texto},
};

void ImprimeFrete(const FreteAtual& frete) {
  const HostFreightForm& f = frete.Form();
  // The table's 33 cells and the 16 below make the 49 runs a page that the layout tests count,
  // null fields included.
  ImprimeCelulas(frete, kCelulas);

  // The issue date is dd/mm/yyyy: cut by position.
  const QString emissao = frete.Texto(u"DATA_EMISSAO");
  // Starting at 0, 3 and 6 skips the slashes: 05/03/2020 gives 05, 03 and 2020.
  Imp(f, 8, 83, frete.Guarda(QStringView(emissao).mid(0, 2)), C10);
  Imp(f, 8, 90, frete.Guarda(QStringView(emissao).mid(3, 2)), C10);
  Imp(f, 8, 97, frete.Guarda(QStringView(emissao).mid(6, 4)), C10);

  const EnderecoFrete remetente = EnderecoRemetente(frete);
  Imp(f, 12, 11, remetente.Endereco, C10);
  Imp(f, 13, 11, remetente.Cidade, C10);
  Imp(f, 13, 76, remetente.UF, C10);
  Imp(f, 14, 11, remetente.CPF, C10);
  Imp(f, 15, 11, remetente.Inscricao, C10);

  // Resolved after the sender: rural parties share the form's one property query, which the tests
  // expect to end on the last party's property.
  const EnderecoFrete destinatario = EnderecoDestinatario(frete);
  Imp(f, 19, 11, destinatario.Endereco, C10);
  Imp(f, 20, 11, destinatario.Cidade, C10);
  Imp(f, 20, 76, destinatario.UF, C10);
  Imp(f, 21, 11, destinatario.CPF, C10);
  Imp(f, 22, 11, destinatario.Inscricao, C10);

  // Only 0 marks column 12; 1 and 3 both go to 24, whatever the charging type.
  Imp(f, 24, frete.Inteiro(u"QUEMPAGA") == 0 ? 12 : 24, QStringLiteral("X"), C10);
  // Falls back on null alone, not on an empty text. A rural receiver's property plays no part:
  // test bill 102 prints AQUIDAUANA here but JARAGUARI on row 20.
  Imp(f, 24, 63,
      frete.Nulo(u"CIDADE_DESTINATARIO") ? frete.Texto(u"CID_DESTIN")
                                         : frete.Texto(u"CIDADE_DESTINATARIO"),
      C10);
  // From column 82 of 140, 59 characters fit at 17 cpi; the rest is clipped at the page edge.
  Imp(f, 34, 82, Observacao(frete), C17);
}

}  // namespace

void ImprimeFreteCTRCVeldano(TF_Fretes_CTRC** Form) {
  ImprimeFretesSelecionados(Form, 48, ImprimeFrete);
}
