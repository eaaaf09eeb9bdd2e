#pragma once

#include <QString>

#include <span>

class TfvlTitulo;

namespace bankslip {

// The printed form a bank's slips use. TBoletoSemRegistro: that form for titles with
// CobrancaRegistrada 0, TBoleto for the others.
enum class FormularioBoleto { TBoleto, TBoletoSemRegistro, TBoleto104, TBoleto021 };

// What the bank box of the general form shows.
enum class ModoQuadroBanco {
  Nome,              // no logo; the bank's name in 10 points
  NomePequeno,       // no logo; the name in 8 points
  Logo,              // the logo; the name emptied in each part that holds the picture
  LogoENome,         // the logo with the name drawn over it
  LogoMenosEntrega,  // the logo, but the delivery receipt shows the name in 15 points instead
};

// How a bank's slip looks beyond the texts of its FormatarBoleto: the slip columns of the bank
// table's row (bankslip/src/bancos/NV_BANCOS.h). Texts are UTF-8; null keeps the default.
struct FaceBoleto {
  FormularioBoleto formulario = FormularioBoleto::TBoleto;
  ModoQuadroBanco quadroBanco = ModoQuadroBanco::Nome;
  // The placeholder logo: the suffix of its picture names after "imgNomeBanco" (null: the bank
  // has no picture on the general form) and the name it shows (null: the code alone, the name
  // label standing beside it).
  const char* logo = nullptr;
  const char* marca = nullptr;
  const char* codigo = nullptr;          // the code box; null: code "-" digit
  const char* localPagamento = nullptr;  // null: "... qualquer Agência " + the box's name + ")"
  int pontosLocal = 8;                   // the payment place's font size
  bool localComoEsta = false;            // the payment place is not upper-cased
  const char* especieMoeda = "R$";
  const char* especieDocumento = nullptr;  // null: the document kind of FormatarBoleto
  bool agenciaSoCedente = false;           // the agency box starts as the issuer code alone
  bool instrucoesAntes = false;            // the title's instructions above the standard lines
  const char* carteira101 = nullptr;       // printed in place of the carteira text "101"
  // Unregistered titles (CobrancaRegistrada 0): carteira, amounts and their two titles emptied;
  // the payment code emptied.
  bool semRegistroSemValores = false;
  bool semRegistroSemBaixa = false;
  // Where a correspondent bank changes the face: applied with the account's
  // BancoCorrespondente.
  void (*correspondente)(FaceBoleto& face, const QString& bancoCorrespondente) = nullptr;
};

// The face of the row of a three-digit code; the defaults for a code with no row.
const FaceBoleto& FaceDoBanco(const QString& codigo);
// The face of a title's slip: the row of its bank (CodigoBancoTitulo, so 229 is 237) with the
// changes of its correspondent bank.
FaceBoleto FaceDoTitulo(const TfvlTitulo& titulo);

// Every row's face, in the table's order.
struct LinhaFace {
  const char* codigo;
  FaceBoleto face;
};
std::span<const LinhaFace> FacesDosBancos();

}  // namespace bankslip
