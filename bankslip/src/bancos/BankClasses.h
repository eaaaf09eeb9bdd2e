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

// HSBC's Julian date, which bank 399's class publishes as a seventh operation: the day of the
// year, then the year's last digit. The component itself does not call it.
int DataJuliano(TDateTime DT);

}  // namespace bankslip

// One class per bank; the operations are stateless and published by name at registration.
#define NV_BANCO_CLASSE(codigo, nome, modo)                                                  \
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

NV_BANCOS(NV_BANCO_CLASSE)
#undef NV_BANCO_CLASSE
