#pragma once

#include "bankslip/BankRegistry.h"
#include "rtl/DateTime.h"
#include "rtl/StringList.h"

#include <QString>

class TfvlTitulo;
class TfvlCobranca;

// The bank table in registration order: code, name (GetNomeBanco exactly, bank 212 keeps its
// leading blank), and what the file operations do: Levanta raises "not available", Falso writes
// and reads nothing, Proprio has a file layout of its own.
#define NV_BANCOS(X)                               \
  X(707, "DAYCOVAL", Falso)                        \
  X(237, "BRADESCO S.A.", Falso)                   \
  X(001, "Banco do Brasil SA", Levanta)            \
  X(004, "BANCO DO NORDESTE", Levanta)             \
  X(275, "Banco Real S.A.", Levanta)               \
  X(356, "Banco Real ABN AMRO", Levanta)           \
  X(033, "Santander", Levanta)                     \
  X(341, "Banco Itaú S.A.", Proprio)               \
  X(453, "BANCO RURAL", Levanta)                   \
  X(422, "Banco Safra", Levanta)                   \
  X(399, "HSBC", Levanta)                          \
  X(479, "Bank Boston", Levanta)                   \
  X(409, "UNIBANCO", Levanta)                      \
  X(347, "SUDAMERIS", Levanta)                     \
  X(653, "Banco Indusval S. A. - Voiter", Proprio) \
  X(745, "CITIBANK", Levanta)                      \
  X(748, "SICREDI", Falso)                         \
  X(756, "SICOOB", Falso)                          \
  X(104, "Caixa Econ. Federal", Proprio)           \
  X(246, "ABC do Brasil", Levanta)                 \
  X(212, " Banco Original S/A", Levanta)           \
  X(643, "Banco Pine S/A", Levanta)                \
  X(224, "BANCO FIBRA", Falso)                     \
  X(021, "BANESTES", Levanta)                      \
  X(604, "BANCO INDUSTRIAL DO BRASIL", Levanta)    \
  X(329, "QI SCD", Falso)                          \
  X(457, "UY3", Falso)                             \
  X(094, "Banco FINAXIS", Falso)

namespace bankslip {
enum class ArquivoModo { Levanta, Falso, Proprio };
}

// One class per bank; the operations are stateless and published by name at registration.
#define NV_BANCO_CLASSE(codigo, nome, modo)                                               \
  class TfvlBanco##codigo : public bankslip::BankClass {                                  \
   public:                                                                                \
    static constexpr const char* Codigo = #codigo;                                        \
    static constexpr bankslip::ArquivoModo Arquivos = bankslip::ArquivoModo::modo;        \
    static QString GetNomeBanco() { return QStringLiteral(nome); }                        \
    static QString CalcularDigitoNossoNumero(const TfvlTitulo& ATitulo);                  \
    static QString GetCampoLivreCodigoBarra(const TfvlTitulo& ATitulo);                   \
    static void FormatarBoleto(const TfvlTitulo& ATitulo, QString& AAgenciaCodigoCedente, \
                               QString& ANossoNumero, QString& ACarteira,                 \
                               QString& AEspecieDocumento, QString& AUsoBanco);           \
    static bool GerarRemessa(TfvlCobranca* ACobranca, bankslip::SaidaRemessa& Remessa);   \
    static bool LerRetorno(TfvlCobranca* ACobranca, const TStringList& Retorno);          \
    NV_BANCO_EXTRA_##codigo                                                               \
  };

#define NV_BANCO_EXTRA_707
#define NV_BANCO_EXTRA_237
#define NV_BANCO_EXTRA_001
#define NV_BANCO_EXTRA_004
#define NV_BANCO_EXTRA_275
#define NV_BANCO_EXTRA_356
#define NV_BANCO_EXTRA_033
#define NV_BANCO_EXTRA_341
#define NV_BANCO_EXTRA_453
#define NV_BANCO_EXTRA_422
#define NV_BANCO_EXTRA_399 static int DataJuliano(TDateTime DT);
#define NV_BANCO_EXTRA_479
#define NV_BANCO_EXTRA_409
#define NV_BANCO_EXTRA_347
#define NV_BANCO_EXTRA_653
#define NV_BANCO_EXTRA_745
#define NV_BANCO_EXTRA_748
#define NV_BANCO_EXTRA_756                                                              \
                                                                                        \
 private:                                                                               \
  static QString CalcularDigitoSicoob(const QString& AAgencia, const QString& ACliente, \
                                      const QString& ANossoNumero);
#define NV_BANCO_EXTRA_104
#define NV_BANCO_EXTRA_246
#define NV_BANCO_EXTRA_212
#define NV_BANCO_EXTRA_643
#define NV_BANCO_EXTRA_224
#define NV_BANCO_EXTRA_021
#define NV_BANCO_EXTRA_604
#define NV_BANCO_EXTRA_329
#define NV_BANCO_EXTRA_457
#define NV_BANCO_EXTRA_094

NV_BANCOS(NV_BANCO_CLASSE)
