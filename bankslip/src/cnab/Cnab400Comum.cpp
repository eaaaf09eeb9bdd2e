#include "cnab/Cnab400Comum.h"

#include "bankslip/fvlCobrancaBatch.h"
#include "cnab/CnabCampos.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"

#include <memory>

namespace bankslip::cnab {

namespace {

TTipoInscricao Inscricao(QStringView codigo) {
  if (codigo == QLatin1String("01")) return TTipoInscricao::tiPessoaFisica;
  if (codigo == QLatin1String("02")) return TTipoInscricao::tiPessoaJuridica;
  return TTipoInscricao::tiOutro;
}

}  // namespace

bool GerarRemessa400(TfvlCobranca& ACobranca, SaidaRemessa& Remessa, const QString& codigo,
                     const QString& nome, Cabecalho400 cabecalho, Detalhe400 detalhe) {
  Remessa.Clear();
  const TfvlTituloList& titulos = ACobranca.Titulos();
  ExigirTitulos(titulos);
  {
    Registro r(400, Remessa);
    cabecalho(r, ACobranca, titulos[0]);
    r.Fechar();
  }
  for (int i = 0; i < titulos.Count(); ++i) {
    const TfvlTitulo& t = titulos[i];
    if (CodigoBanco(t) != codigo)
      throw Exception(QStringLiteral("Titulo não pertence ao banco %1 - %2").arg(codigo, nome));
    Registro r(400, Remessa);
    detalhe(r, t, i);
    r.Fechar();
  }
  Registro(400, Remessa)
      .Campo(1, QLatin1StringView("9"))
      .Repetir(2, 393, ' ')
      .Numero(395, titulos.Count() + 2, 6)
      .Fechar();
  return true;
}

void LerRetorno400(TfvlCobranca& ACobranca, const LinhasRetorno& Retorno, const QString& codigo,
                   const QString& nome, int posicaoNumero, LeitorDetalhe400 ler) {
  const QString& cabecalho = Retorno[0];
  if (Trecho(cabecalho, 77, 3) != codigo) OutroBanco(codigo, nome);
  ExigirTrailer(Retorno, 1, u'9');
  const QString cedente = Trim(Trecho(cabecalho, 47, 30));
  ACobranca.DataArquivo = LerDDMMAA(cabecalho, 95);
  ACobranca.NumeroArquivo = LerInteiro(Fatia(cabecalho, posicaoNumero, 5));

  TfvlTituloList& titulos = ACobranca.Titulos();
  for (int i = 1; i < Retorno.Count() - 1; ++i) {
    const QString& linha = Retorno[i];
    if (!linha.startsWith(QLatin1Char('1'))) continue;
    ExigirTamanho(linha, i, 400);
    auto t = std::make_unique<TfvlTitulo>();
    TfvlCedente& ced = t->Cedente;
    ced.TipoInscricao = Inscricao(Fatia(linha, 2, 2));
    ced.NumeroCPFCGC = Trecho(linha, 4, 14);
    ced.ContaBancaria->Banco.SetCodigo(codigo);
    ced.Nome = cedente;
    ced.ContaBancaria->CodigoAgencia = Trecho(linha, 18, 4);
    ler(linha, *t);
    if (titulos.Count() > 0) CompartilharCedente(*t, titulos[titulos.Count() - 1]);
    titulos.Insert(titulos.Count(), std::move(t));
  }
}

void LerValores400(const QString& linha, TfvlTitulo& t) {
  t.ValorDespesaCobranca = LerValor(linha, 176, 13);
  t.ValorIOF = LerValor(linha, 215, 13);
  t.ValorAbatimento = LerValor(linha, 228, 13);
  t.ValorDesconto = LerValor(linha, 241, 13);
  t.ValorMoraJuros = LerValor(linha, 267, 13);
  t.ValorOutrosCreditos = LerValor(linha, 280, 13);
  t.Sacado.Nome = Trecho(linha, 325, 30);
}

}  // namespace bankslip::cnab
