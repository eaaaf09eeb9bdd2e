/*
 * Turns one table of banks into one class per bank, so that code, name, file behaviour and slip
 * look are stated in a single row. The table takes a macro as its argument, and each user passes
 * its own: here it declares the classes, in NV_BANCOS.cpp it defines the simple file operations
 * and registers the classes, and in SlipFaces.cpp it builds the slip faces. A call made by name
 * goes from the registry through a published lambda to a static function, which works from its
 * arguments alone. The rules for digits, free fields and slips are written by hand for each class.
 */
#pragma once

#include "bankslip/BankRegistry.h"
#include "rtl/DateTime.h"
#include "rtl/StringList.h"

#include <QString>

// Forward declarations are enough, since the classes below take these types only by reference or
// pointer; files that read their members include bankslip/fvlCobranca.h. FaceBoleto.h is not
// needed either, because the class macro discards the face fields of each row.
class TfvlTitulo;
class TfvlCobranca;

// The bank table in registration order: code, name (GetNomeBanco exactly, bank 212 keeps its
// leading blank), what the file operations do (Levanta raises "not available", Falso writes
// and reads nothing, Proprio has a file layout of its own), then how its slip looks: the
// FaceBoleto fields (bankslip/FaceBoleto.h) that differ from the defaults.
#define NV_BANCOS(X)                                                                              \
  X(707, "DAYCOVAL", Falso, .quadroBanco = Logo, .logo = "Daycoval", .marca = "Daycoval")         \
  X(237, "BRADESCO S.A.", Falso, .correspondente = FaceCorrespondente237)                         \
  X(001, "Banco do Brasil SA", Levanta, .localPagamento = "Local de Pagamento", .pontosLocal = 7) \
  X(004, "BANCO DO NORDESTE", Levanta, .quadroBanco = NomePequeno)                                \
  X(275, "Banco Real S.A.", Levanta)                                                              \
  X(356, "Banco Real ABN AMRO", Levanta, .quadroBanco = LogoENome, .logo = "Real")                \
  X(033, "Santander", Levanta, .quadroBanco = LogoMenosEntrega, .logo = "Santander",              \
    .marca = "Santander", .carteira101 = "RCR")                                                   \
  X(341, "Banco Itaú S.A.", Proprio, .quadroBanco = Logo, .logo = "Itau", .marca = "Itaú",        \
    .localPagamento = "Local de Pagamento (ATÉ O VENCIMENTO PAGUE PREFERENCIALMENTE NO ITAU)",    \
    .semRegistroSemValores = true)                                                                \
  X(453, "BANCO RURAL", Levanta)                                                                  \
  X(422, "Banco Safra", Levanta)                                                                  \
  X(399, "HSBC", Levanta, .formulario = TBoletoSemRegistro, .quadroBanco = LogoENome, .logo = "", \
    .localPagamento = "Local de Pagamento (Pagar preferencialmente em agência do HSBC)",          \
    .especieMoeda = "REAL", .especieDocumento = "PD", .agenciaSoCedente = true,                   \
    .semRegistroSemBaixa = true)                                                                  \
  X(479, "Bank Boston", Levanta)                                                                  \
  X(409, "UNIBANCO", Levanta,                                                                     \
    .localPagamento = "Local de Pagamento:   Até o vencimento pagável em qualquer Banco.",        \
    .localComoEsta = true)                                                                        \
  X(347, "SUDAMERIS", Levanta)                                                                    \
  X(653, "Banco Indusval S. A. - Voiter", Proprio, .quadroBanco = Logo, .logo = "Voiter",         \
    .marca = "Voiter")                                                                            \
  X(745, "CITIBANK", Levanta)                                                                     \
  X(748, "SICREDI", Falso, .quadroBanco = Logo, .logo = "Sicredi", .marca = "Sicredi",            \
    .codigo = "748-X")                                                                            \
  X(756, "SICOOB", Falso, .quadroBanco = Logo, .logo = "Sicoob", .marca = "Sicoob")               \
  X(104, "Caixa Econ. Federal", Proprio, .formulario = TBoleto104)                                \
  X(246, "ABC do Brasil", Levanta, .quadroBanco = Logo, .logo = "ABC", .marca = "ABC do Brasil")  \
  X(212, " Banco Original S/A", Levanta, .quadroBanco = Logo, .logo = "Original",                 \
    .marca = "Banco Original")                                                                    \
  X(643, "Banco Pine S/A", Levanta, .quadroBanco = Logo, .logo = "Pine", .marca = "Pine")         \
  X(224, "BANCO FIBRA", Falso, .quadroBanco = Logo, .logo = "Fibra", .marca = "Fibra")            \
  X(021, "BANESTES", Levanta, .formulario = TBoleto021)                                           \
  X(604, "BANCO INDUSTRIAL DO BRASIL", Levanta, .quadroBanco = Logo, .logo = "Industrial",        \
    .marca = "Industrial do Brasil")                                                              \
  X(329, "QI SCD", Falso, .quadroBanco = Logo, .logo = "QI", .marca = "QI", .codigo = "329-8",    \
    .localPagamento = "Local de Pagamento", .instrucoesAntes = true)                              \
  X(457, "UY3", Falso, .quadroBanco = Logo, .logo = "UY3", .marca = "UY3")                        \
  X(094, "Banco FINAXIS", Falso, .quadroBanco = Logo, .logo = "Finaxis", .marca = "Finaxis",      \
    .codigo = "094-1")

namespace bankslip {

// The names must match the third column of the table letter for letter. That word is pasted twice:
// after ArquivoModo:: for the Arquivos constant, and after NV_ARQUIVOS_ to choose the function
// bodies. A new mode therefore needs an enumerator here and a macro in NV_BANCOS.cpp.
enum class ArquivoModo { Levanta, Falso, Proprio };

// HSBC's Julian date, which bank 399's class publishes as a seventh operation: the day of the
// year, then the year's last digit. The component itself does not call it.
int DataJuliano(TDateTime DT);

}  // namespace bankslip

// One class per bank; the operations are stateless and published by name at registration.
#define NV_BANCO_CLASSE(codigo, nome, modo, ...)                                             \
  class TfvlBanco##codigo : public bankslip::BankClass {                                     \
   public:                                                                                   \
    static constexpr const char* Codigo = #codigo;                                           \
    static constexpr bankslip::ArquivoModo Arquivos = bankslip::ArquivoModo::modo;           \
    static QString GetNomeBanco() { return QStringLiteral(nome); }                           \
    static QString CalcularDigitoNossoNumero(const TfvlTitulo& ATitulo);                     \
    static QString GetCampoLivreCodigoBarra(const TfvlTitulo& ATitulo);                      \
    static void FormatarBoleto(const TfvlTitulo& ATitulo, QString& AAgenciaCodigoCedente,    \
                               QString& ANossoNumero, QString& ACarteira,                    \
                               QString& AEspecieDocumento, QString& AUsoBanco);              \
    static bool GerarRemessa(TfvlCobranca* ACobranca, bankslip::SaidaRemessa& Remessa);      \
    static bool LerRetorno(TfvlCobranca* ACobranca, const bankslip::LinhasRetorno& Retorno); \
  };

// The row for 001 becomes TfvlBanco001, with Codigo "001" and Arquivos set to Levanta. The code is
// only pasted or quoted, not evaluated, which keeps its leading zeros and allows 094, an invalid
// octal number if written as one. A new row also needs CalcularDigitoNossoNumero,
// GetCampoLivreCodigoBarra and FormatarBoleto defined for its class, plus GerarRemessa and
// LerRetorno when its mode is Proprio; registration refers to them all, so a missing one fails at
// link time.
NV_BANCOS(NV_BANCO_CLASSE)
#undef NV_BANCO_CLASSE
