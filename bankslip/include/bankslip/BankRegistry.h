#pragma once

#include "bankslip/LinhasRetorno.h"
#include "rtl/ClassRegistry.h"
#include "rtl/DateTime.h"
#include "rtl/StringList.h"

#include <QString>

#include <memory>

class TfvlTitulo;
class TfvlCobranca;

namespace bankslip {

class SaidaRemessa;

// Common base of the bank classes (the class library's persistent class). A bank class keeps
// no state: its instance only serves to find its published operations.
class BankClass {
 public:
  virtual ~BankClass() = default;
};

// The arguments and result of one call of a published bank operation. Each operation reads
// the slots of its own parameter list and writes its result slot.
struct BankCall {
  TfvlTitulo* ATitulo = nullptr;
  QString* AAgenciaCodigoCedente = nullptr;
  QString* ANossoNumero = nullptr;
  QString* ACarteira = nullptr;
  QString* AEspecieDocumento = nullptr;
  QString* AUsoBanco = nullptr;
  TfvlCobranca* ACobranca =
      nullptr;  // the batch (an object reference, as the class library passes it)
  TStringList* Remessa = nullptr;          // GerarRemessa: the new, empty list it fills
  SaidaRemessa* Saida = nullptr;           // GerarRemessa: when set, the records go here instead
  const LinhasRetorno* Retorno = nullptr;  // LerRetorno: the return file's lines
  TDateTime DT;                            // DataJuliano

  QString Texto;          // GetNomeBanco, CalcularDigitoNossoNumero, GetCampoLivreCodigoBarra
  bool Booleano = false;  // GerarRemessa, LerRetorno
  int Inteiro = 0;        // DataJuliano
};

using BankRegistry =
    ClassRegistry<BankClass, std::unique_ptr<BankClass>(), void(BankClass&, BankCall&)>;

// The registry of this library's bank classes, filled by RegisterBankClasses at load.
BankRegistry& BankClassRegistry();

// Registers one bank class per row of the bank table, in its order (NV_BANCOS, Daycoval
// first); a class already in the registry is not registered again, so a second call changes
// nothing. Called by each plug-in at load.
void RegisterBankClasses(BankRegistry& registry);

// Makes dispatch use another registry while it lives (tests).
class ScopedBankRegistry {
 public:
  explicit ScopedBankRegistry(BankRegistry& registry);
  ~ScopedBankRegistry();
  ScopedBankRegistry(const ScopedBankRegistry&) = delete;
  ScopedBankRegistry& operator=(const ScopedBankRegistry&) = delete;

 private:
  BankRegistry* m_previous;
};

// "TfvlBanco" followed by the code.
QString BankClassName(const QString& codigo);

// A bank code fitted to three digits ("1" is "001", letters upper-cased), and the code whose
// bank class serves it: slips of 229 are issued on 237's rules (name included, so they can be
// filled). Every site that dispatches on a code goes through these two.
QString CodigoBancoAjustado(const QString& codigo);
QString CodigoBancoEfetivo(const QString& codigo);
// The only other places where the core looks at a (fitted) bank code: the free field of 021 is
// kept as the ASBACE key.
bool GuardaChaveASBACE(const QString& codigoAjustado);
// The slip's default agency box shows the issuer code alone (399; the bank table says).
bool AgenciaSomenteCedente(const QString& codigoAjustado);

// The account's bank code fitted to three digits and mapped: the code every title site uses.
QString CodigoBancoTitulo(const TfvlTitulo& titulo);

// Finds the class of `codigo` and calls `operation`. No class raises `semClasse`, no such
// operation `semOperacao` (each with %1 standing for the code); the instance is freed on every
// path and exceptions of the operation pass through unchanged.
void DispatchBank(const QString& codigo, const QString& operation, BankCall& call,
                  const QString& semClasse, const QString& semOperacao);
// The same without messages: false when the class or the operation is missing.
bool TryDispatchBank(const QString& codigo, const QString& operation, BankCall& call);

// The five bank texts of a slip, as the slip filling shows them.
struct TextosBoleto {
  QString AgenciaCodigoCedente;
  QString NossoNumero;
  QString Carteira;
  QString EspecieDocumento;
  QString UsoBanco;
};

// The slip filling's defaults (agency "/" issuer code, or the issuer code alone for 399; the
// nosso número with "-" and its digit when the account asks for it; the carteira; two empty
// texts), then the bank's FormatarBoleto over them.
TextosBoleto MontarTextosBoleto(TfvlTitulo& ATitulo);

// The slip filling's call: the bank may replace the five texts (defaults filled by the caller);
// a missing class or operation leaves them as they are and returns false.
bool FormatarBoleto(TfvlTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                    QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco);

}  // namespace bankslip
