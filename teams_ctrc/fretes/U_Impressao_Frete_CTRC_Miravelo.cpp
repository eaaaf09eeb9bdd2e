#include "fretes/U_Impressao_Frete_CTRC_Miravelo.h"

#include "FretesStatements.h"
#include "db/TQuery.h"
#include "fretes/ImpressaoFreteCTRC.h"

#include <QScopeGuard>

#include <algorithm>
#include <cmath>

namespace {

constexpr hostapi::TFonteAtributos P = hostapi::kAtributosPadrao;

// The cells that print one field of the bill; the others are written below.
constexpr CelulaCampo kCelulas[] = {
    {2, 120, false, P, u"CODIGO_NATUREZA_OPERACAO", Formato::Texto},
    {3, 120, false, P, u"NUMERO_CTRC", Formato::Numero},
    {4, 120, false, P, u"DATA_EMISSAO", Formato::Texto},
    {8, 12, false, P, u"NOME_REMETENTE", Formato::Texto},
    {8, 81, false, P, u"NOME_DESTINATARIO", Formato::Texto},
    {13, 12, false, P, u"NOME_CONSIGNATARIO", Formato::Texto},
    {14, 12, false, P, u"ENDERECO_CONSIGNATARIO", Formato::Texto},
    {15, 12, false, P, u"CIDADE_CONSIGNATARIO", Formato::Texto},
    {15, 60, false, P, u"UF_CONSIGNATARIO", Formato::Texto},
    {20, 11, true, P, u"PESO_FRETE", Formato::Valor},
    {20, 29, true, P, u"VALOR_SUBTOTAL", Formato::Valor},
    {20, 66, true, P, u"VALOR_DESPESAS", Formato::Valor},
    {20, 76, true, P, u"VALOR_OUTROS", Formato::Valor},
    {20, 94, true, P, u"VALOR_TOTAL", Formato::Valor},
    {20, 110, true, P, u"BASE_CALCULO", Formato::Valor},
    {20, 119, true, P, u"ALIQUOTA", Formato::Aliquota},
    {20, 132, true, P, u"VALOR_ICMS", Formato::Valor},
    {23, 3, false, P, u"DESCRICAO_NATUREZA", Formato::Texto},
    {23, 25, false, P, u"QTDE_VOLUMES", Formato::Volumes},
    {23, 37, false, P, u"ESPECIE", Formato::Texto},
    {23, 63, true, P, u"PESO_FATURA", Formato::Valor},
    {23, 84, true, P, u"TOTAL_FATURA", Formato::Valor},
    {25, 3, false, P, u"NOTA_SAIDA_TRANSPORTADA", Formato::Numero},
};

// Column of the payer mark on row 17.
int ColunaQuemPaga(const QString& tipoCobranca, int quemPaga) {
  if (tipoCobranca == QLatin1String("AV")) return quemPaga == 0 ? 24 : 30;
  return quemPaga == 0 ? 50 : 57;
}

void ImprimeFrete(const FreteAtual& frete, TipoCobranca& tipoCobranca) {
  const HostFreightForm& f = frete.Form();
  const QString tipo = tipoCobranca.De(frete.Numero(u"SEQUENCIAL_NOTA_SAIDA_FRETE"));
  ImprimeCelulas(frete, kCelulas);

  const EnderecoFrete remetente = EnderecoRemetente(frete);
  Imp(f, 9, 12, remetente.Endereco);
  Imp(f, 10, 12, remetente.Cidade);
  Imp(f, 10, 60, remetente.UF);
  Imp(f, 11, 12, remetente.Inscricao);
  Imp(f, 11, 41, remetente.CPF);

  const bool destinatarioRural = frete.Numero(u"PROPRIEDADE_RURAL_DESTINATARIO") == 1;
  const EnderecoFrete destinatario = EnderecoDestinatario(frete);
  Imp(f, 9, 81, destinatario.Endereco);
  Imp(f, 10, 81, destinatario.Cidade);
  Imp(f, 10, 130, destinatario.UF);
  Imp(f, 11, destinatarioRural ? 80 : 81, destinatario.Inscricao);
  Imp(f, 11, 110, destinatario.CPF);

  Imp(f, 17, ColunaQuemPaga(tipo, frete.Inteiro(u"QUEMPAGA")), QStringLiteral("X"));
  ImpD(f, 20, 43, QStringLiteral("0,00"));
  ImpD(f, 20, 56, QStringLiteral("0,00"));
  Imp(f, 28, 6, Observacao(frete));
}

}  // namespace

TipoCobranca::TipoCobranca() {
  m_query.SetDatabaseName(QStringLiteral("Data_Base"));
  // Several kinds on one invoice: the first by code, every time.
  m_query.SQL().SetText(QString::fromUtf8(kSqlTipoCobranca));
  m_lote.SetDatabaseName(QStringLiteral("Data_Base"));
}

void TipoCobranca::LeAntes(std::vector<double> notas) {
  // The same rows as the query of one invoice, for many: each invoice's distinct kinds in
  // code order, of which the first counts. Invoices close to each other are read as one range
  // of numbers, the others' rows in it left aside; far apart, each has a range of its own.
  constexpr double kVizinhas = 64;
  // What is not a finite number is left to its own query.
  std::erase_if(notas, [](double nota) { return !std::isfinite(nota); });
  std::sort(notas.begin(), notas.end());
  notas.erase(std::unique(notas.begin(), notas.end()), notas.end());
  if (notas.empty()) return;
  if (m_lote.SQL().Count() == 0) {
    m_lote.SQL().SetText(QString::fromUtf8(kSqlTipoCobrancaLote));
    m_lote.Prepare();
  }
  std::unordered_map<double, QString> tipos;
  try {
    TParam& primeira = m_lote.ParamByName(QStringLiteral("PRIMEIRA"));
    TParam& ultima = m_lote.ParamByName(QStringLiteral("ULTIMA"));
    for (size_t inicio = 0; inicio < notas.size();) {
      size_t fim = inicio + 1;
      while (fim < notas.size() && notas[fim] - notas[fim - 1] <= kVizinhas)
        ++fim;
      primeira.SetAsFloat(notas[inicio]);
      ultima.SetAsFloat(notas[fim - 1]);
      m_lote.Open();
      const auto close = qScopeGuard([this] { m_lote.Close(); });
      const TField& nota = m_lote.FieldByName(QStringLiteral("SEQUENCIAL_NOTA_SAIDA"));
      const TField& tipo = m_lote.FieldByName(QStringLiteral("TIPO"));
      for (; !m_lote.Eof(); m_lote.Next()) {
        const double n = nota.AsFloat();
        if (std::binary_search(notas.begin() + qsizetype(inicio), notas.begin() + qsizetype(fim),
                               n))
          tipos.try_emplace(n, tipo.AsString());
      }
      inicio = fim;
    }
  } catch (const Exception&) {
    return;
  }
  m_lidas.insert(notas.begin(), notas.end());
  m_tipos = std::move(tipos);
}

QString TipoCobranca::De(double sequencialNotaFrete) {
  if (m_lidas.contains(sequencialNotaFrete)) {
    const auto tipo = m_tipos.find(sequencialNotaFrete);
    return tipo == m_tipos.end() ? QStringLiteral("AV") : tipo->second;
  }
  // Translated and prepared at the first bill, then only run again.
  if (!m_query.Prepared()) m_query.Prepare();
  m_query.ParamByName(QStringLiteral("SEQUENCIAL_NOTA_FRETE")).SetAsFloat(sequencialNotaFrete);
  m_query.Open();
  const auto close = qScopeGuard([this] { m_query.Close(); });
  return m_query.IsEmpty() ? QStringLiteral("AV")
                           : m_query.FieldByName(QStringLiteral("TIPO")).AsString();
}

QString TipoCobrancaFrete(double sequencialNotaFrete) {
  TipoCobranca tipo;
  return tipo.De(sequencialNotaFrete);
}

void ImprimeFreteCTRCMiravelo(TF_Fretes_CTRC** Form) {
  TipoCobranca tipo;
  ImprimeFretesSelecionados(
      Form, 36, [&tipo](const FreteAtual& frete) { ImprimeFrete(frete, tipo); },
      [&tipo](const FreteAtual& frete) {
        tipo.LeAntes(CamposSelecionados(frete, u"SEQUENCIAL_NOTA_SAIDA_FRETE"));
      });
}
