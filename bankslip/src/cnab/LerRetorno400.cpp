#include "cnab/LerRetorno400.h"

#include "bankslip/fvlCobrancaBatch.h"
#include "cnab/LinhaRetorno.h"
#include "cnab/Palavras.h"
#include "cnab/Permanente.h"
#include "cnab/Registro.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"

#include <memory>

namespace bankslip::cnab {

using namespace palavras;

namespace {

TTipoInscricao Inscricao(QByteArrayView codigo) {
  if (codigo.size() != 2 || codigo[0] != '0') return TTipoInscricao::tiOutro;
  if (codigo[1] == '1') return TTipoInscricao::tiPessoaFisica;
  if (codigo[1] == '2') return TTipoInscricao::tiPessoaJuridica;
  return TTipoInscricao::tiOutro;
}

}  // namespace

void LerRetorno400(TfvlCobranca& ACobranca, const LinhasRetorno& Retorno, const QString& codigo,
                   const QString& nome, int posicaoNumero, LeitorDetalhe400 ler) {
  const LinhaRetorno cabecalho(Retorno, 0);
  if (cabecalho.Trecho(77, 3) != codigo) OutroBanco(codigo, nome);
  const int trailer = ExigirTrailer(Retorno, {1, u'9', false});
  const LinhaRetorno fim(Retorno, trailer);
  fim.ExigirTamanho(400);
  const QString cedente = Permanente(Trim(cabecalho.Trecho(47, 30)));
  ExigirSequencia400(cabecalho);
  ACobranca.DataArquivo = cabecalho.DDMMAA(95, "data do arquivo");
  ACobranca.NumeroArquivo = cabecalho.Inteiro(posicaoNumero, 5, "número do arquivo");

  TfvlTituloList& titulos = ACobranca.Titulos();
  titulos.Reserve(trailer - 1);
  TrechosRepetidos repetidos;
  for (int i = 1; i < trailer; ++i) {
    const LinhaRetorno linha(Retorno, i, &repetidos);
    if (EmBranco(linha.Bytes())) continue;
    // Banks put records of other types between the details (a "7", a "4" or "5" of some
    // layouts): they hold no title and are passed over, still counted in the sequence. A line
    // that does not begin with a record type at all is a damaged file.
    const char tipo = linha.Bytes().front();
    if (tipo != '1') {
      if (tipo < '0' || tipo > '9')
        throw Exception(QStringLiteral("Linha %1 do retorno não é um registro: o tipo de registro "
                                       "(posição 1) é \"%2\", que não é um dígito")
                            .arg(linha.Numero())
                            .arg(linha.Trecho(1, 1)));
      // Another file's header or trailer: two returns joined, whose second would be read as
      // the first one's bank and account.
      if (tipo == '0' || tipo == '9')
        throw Exception(QStringLiteral("Linha %1 do retorno é um registro %2 (tipo \"%3\") no "
                                       "meio do arquivo: o header é só a primeira linha e o "
                                       "trailer só a última")
                            .arg(linha.Numero())
                            .arg(tipo == '0' ? QStringLiteral("header") : QStringLiteral("trailer"))
                            .arg(QLatin1Char(tipo)));
      ExigirSequencia400(linha);
      continue;
    }
    linha.ExigirTamanho(400);
    ExigirSequencia400(linha);
    auto t = std::make_unique<TfvlTitulo>();
    const TfvlTitulo* anterior = titulos.Count() > 0 ? &titulos[titulos.Count() - 1] : nullptr;
    TfvlCedente& ced = t->Cedente;
    if (anterior) ced.ContaBancaria.Compartilhar(anterior->Cedente.ContaBancaria);
    ced.TipoInscricao = Inscricao(linha.Fatia(2, 2));
    QString inscricao, agencia;
    ced.NumeroCPFCGC = linha.Trecho(4, 14, inscricao, true);
    EscreverBanco(ced, codigo);
    ced.Nome = cedente;
    EscreverConta(ced, &TfvlContaBancaria::CodigoAgencia, linha.Trecho(18, 4, agencia, true));
    ler(linha, *t);
    if (anterior) CompartilharCedente(*t, *anterior);
    titulos.Insert(titulos.Count(), std::move(t));
  }
  ExigirSequencia400(fim);
}

void LerValores400(const LinhaRetorno& l, TfvlTitulo& t) {
  t.ValorDespesaCobranca = l.Valor(176, 13, "despesa de cobrança");
  t.ValorIOF = l.Valor(215, 13, "IOF");
  t.ValorAbatimento = l.Valor(228, 13, "abatimento");
  t.ValorDesconto = l.Valor(241, 13, "desconto");
  t.ValorMoraJuros = l.Valor(267, 13, "juros de mora");
  t.ValorOutrosCreditos = l.Valor(280, 13, "outros créditos");
}

}  // namespace bankslip::cnab
