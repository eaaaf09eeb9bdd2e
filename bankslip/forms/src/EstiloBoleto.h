#pragma once

#include <QString>

#include <vector>

namespace bankslip::forms {

// One bank logo of a form and its picture name in each part, by Parte ("" where the part has
// none).
struct LogoBoleto {
  QString codigo;
  QString banco;
  QString nomes[4];
};

// What sets the four forms apart: band heights, boxes, wording and logos.
struct EstiloBoleto {
  QString classe;
  double alturaRecibo = 367;
  double alturaCompensacao = 378;
  bool semRegistro = false;           // "Cedente"/"Sacado", Parcela, taller beneficiary block
  bool linhaDigitavelRecibo = false;  // the payer's receipt always shows the typeable line
  bool nomesBanco = true;             // bank-name labels in the bank box
  bool cip = true;
  bool asbace = false;
  bool previewJanela = true;  // preview in a 500 x 500 window rather than the engine's default
  // A quiet zone left of the bars, inside the cut of the compensation picture as well.
  double barrasX = 12;
  double barrasLargura = 415;
  double barrasAltura = 49;
  double especieDireita = 229;  // right edge of the currency-kind box
  std::vector<LogoBoleto> logos;
  std::vector<QString> avisoRecibo;  // the bank's service lines under the payer's receipt

  QString localPagamento =
      "Local de Pagamento (Pagável preferencialmente em qualquer agência "
      "até o vencimento)";
  QString beneficiario = "Beneficiário";
  QString agenciaCodigo = "Agência/Código Beneficiário";
  QString dataDocumento = "Data do Documento";
  QString especie = "Espécie";
  QString quantidade = "Quantidade";
  QString valor = "Valor";
  QString desconto = "(-) Desconto/Abatimento";
  QString outrasDeducoes = "(-) Outras Deduções";
  QString moraMulta = "(+) Mora/Multa";
  QString instrucoes =
      "Instruções (Todas as informações deste bloqueto são de exclusiva "
      "responsabilidade do beneficiário.)";
  QString pagador = "Pagador";
  QString cpfPagador = "CPF/CNPJ do Pagador";
  QString recibo = "Recibo do Pagador";
  QString bancoPagador = "banco pagador.";
};

const EstiloBoleto& EstiloTBoleto();
const EstiloBoleto& EstiloTBoletoSemRegistro();
const EstiloBoleto& EstiloTBoleto104();
const EstiloBoleto& EstiloTBoleto021();

}  // namespace bankslip::forms
