// The peer of `slip-tool --retorno` for bank 341's CNAB 400: the file read as Latin-1 lines, each
// detail cut into the same fields, the batch printed as indented JSON.
// Usage: node retorno.js ARQUIVO
'use strict';
const fs = require('fs');
const arquivo = process.argv[2];
const linhas = fs.readFileSync(arquivo, 'latin1').split(/\r\n|\n|\r/);
const trecho = (l, p, n) => l.substr(p - 1, n);
const valor = (l, p, n) => {
  const t = trecho(l, p, n).trim();
  return t ? (parseInt(t, 10) / 100).toFixed(2) : '0.00';
};
const data = (l, p) => {
  const t = trecho(l, p, 6);
  if (!t.trim() || /^0+$/.test(t)) return '';
  const a = parseInt(t.substr(4, 2), 10);
  return `${a > 69 ? 1900 + a : 2000 + a}-${t.substr(2, 2)}-${t.substr(0, 2)}`;
};
const ocorrencias = {2: 'toRetornoRegistroConfirmado', 3: 'toRetornoRegistroRecusado',
  6: 'toRetornoLiquidado', 8: 'toRetornoLiquidado', 9: 'toRetornoBaixado'};
const cabecalho = linhas[0];
const cedente = trecho(cabecalho, 47, 30).trim();
const titulos = [];
for (let i = 1; i < linhas.length; ++i) {
  const l = linhas[i];
  if (l[0] !== '1') continue;
  titulos.push({
    'Carteira': trecho(l, 83, 3),
    'Cedente.CodigoCedente': trecho(l, 24, 5),
    'Cedente.ContaBancaria.Banco.Codigo': '341',
    'Cedente.ContaBancaria.CodigoAgencia': trecho(l, 18, 4),
    'Cedente.ContaBancaria.DigitoAgencia': '',
    'Cedente.ContaBancaria.DigitoConta': trecho(l, 29, 1),
    'Cedente.ContaBancaria.NumeroConta': trecho(l, 24, 5),
    'Cedente.DigitoCodigoCedente': trecho(l, 29, 1),
    'Cedente.Nome': cedente,
    'Cedente.NumeroCPFCGC': trecho(l, 4, 14),
    'Cedente.TipoInscricao': trecho(l, 2, 2) === '01' ? 'tiPessoaFisica' : 'tiPessoaJuridica',
    'DataCredito': data(l, 296),
    'DataVencimento': '',
    'EspecieDocumento': 'edDuplicataMercantil',
    'MotivoRejeicaoComando': '',
    'NossoNumero': trecho(l, 63, 8),
    'Sacado.Nome': trecho(l, 325, 30),
    'Sacado.NumeroCPFCGC': '',
    'Sacado.TipoInscricao': 'tiOutro',
    'SeuNumero': trecho(l, 38, 25),
    'TipoOcorrencia': ocorrencias[parseInt(trecho(l, 109, 2), 10)] || 'toRetornoOutrasOcorrencias',
    'ValorAbatimento': valor(l, 228, 13),
    'ValorDesconto': valor(l, 241, 13),
    'ValorDespesaCobranca': valor(l, 176, 13),
    'ValorDocumento': valor(l, 153, 13),
    'ValorIOF': valor(l, 215, 13),
    'ValorMoraJuros': valor(l, 267, 13),
    'ValorOutrasDespesas': '0.00',
    'ValorOutrosCreditos': valor(l, 280, 13),
  });
}
process.stdout.write(JSON.stringify({
  DataArquivo: data(cabecalho, 95), LayoutArquivo: 'laCNAB400', NomeArquivo: arquivo,
  NumeroArquivo: parseInt(trecho(cabecalho, 109, 5), 10), TipoMovimento: 'tmRetorno',
  Titulos: titulos,
}, null, 4) + '\n');
