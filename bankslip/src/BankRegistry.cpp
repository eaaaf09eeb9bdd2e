#include "bankslip/BankRegistry.h"

#include "bankslip/AjustarTexto.h"
#include "bankslip/FaceBoleto.h"
#include "bankslip/fvlCobranca.h"
#include "rtl/Exceptions.h"

#include <algorithm>

namespace bankslip {

namespace {

BankRegistry* g_active = nullptr;

BankRegistry& ActiveRegistry() {
  return g_active ? *g_active : BankClassRegistry();
}

}  // namespace

BankRegistry& BankClassRegistry() {
  static BankRegistry registry;
  return registry;
}

ScopedBankRegistry::ScopedBankRegistry(BankRegistry& registry) : m_previous(g_active) {
  g_active = &registry;
}

ScopedBankRegistry::~ScopedBankRegistry() {
  g_active = m_previous;
}

QString BankClassName(const QString& codigo) {
  return QStringLiteral("TfvlBanco") + codigo;
}

QString CodigoBancoAjustado(const QString& codigo) {
  // Three digits already (what a bank stores): the same text, shared rather than copied.
  if (codigo.size() == 3 && std::all_of(codigo.begin(), codigo.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
      }))
    return codigo;
  return AjustarTexto(codigo, 3, false, QLatin1Char('0'));
}

QString CodigoBancoEfetivo(const QString& codigo) {
  const QString ajustado = CodigoBancoAjustado(codigo);
  if (ajustado == QLatin1String("229")) return QStringLiteral("237");
  return ajustado;
}

bool GuardaChaveASBACE(const QString& codigoAjustado) {
  return codigoAjustado == QLatin1String("021");
}

bool AgenciaSomenteCedente(const QString& codigoAjustado) {
  return FaceDoBanco(codigoAjustado).agenciaSoCedente;
}

QString CodigoBancoTitulo(const TfvlTitulo& titulo) {
  return CodigoBancoEfetivo(titulo.Cedente.ContaBancaria->Banco.Codigo());
}

void DispatchBank(const QString& codigo, const QString& operation, BankCall& call,
                  const QString& semClasse, const QString& semOperacao) {
  const BankRegistry::ClassEntry* entry = ActiveRegistry().FindClass(BankClassName(codigo));
  if (!entry) throw Exception(QString(semClasse).arg(codigo));
  const std::unique_ptr<BankClass> instance = entry->Create();
  const BankRegistry::Operation* op = entry->FindOperation(operation);
  if (!op) throw Exception(QString(semOperacao).arg(codigo));
  (*op)(*instance, call);
}

bool TryDispatchBank(const QString& codigo, const QString& operation, BankCall& call) {
  const BankRegistry::ClassEntry* entry = ActiveRegistry().FindClass(BankClassName(codigo));
  if (!entry) return false;
  const std::unique_ptr<BankClass> instance = entry->Create();
  const BankRegistry::Operation* op = entry->FindOperation(operation);
  if (!op) return false;
  (*op)(*instance, call);
  return true;
}

bool FormatarBoleto(TfvlTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                    QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) {
  BankCall call;
  call.ATitulo = &ATitulo;
  call.AAgenciaCodigoCedente = &AAgenciaCodigoCedente;
  call.ANossoNumero = &ANossoNumero;
  call.ACarteira = &ACarteira;
  call.AEspecieDocumento = &AEspecieDocumento;
  call.AUsoBanco = &AUsoBanco;
  return TryDispatchBank(CodigoBancoTitulo(ATitulo), QStringLiteral("FormatarBoleto"), call);
}

TextosBoleto MontarTextosBoleto(TfvlTitulo& ATitulo) {
  const TfvlCedente& cedente = ATitulo.Cedente;
  const TfvlContaBancaria& conta = *cedente.ContaBancaria;
  TextosBoleto textos;
  textos.AgenciaCodigoCedente = AgenciaSomenteCedente(CodigoBancoTitulo(ATitulo))
                                    ? cedente.CodigoCedente
                                    : conta.CodigoAgencia + "/" + cedente.CodigoCedente;
  textos.NossoNumero = ATitulo.NossoNumero;
  if (conta.ImprimirDigitoBoleto == 1) textos.NossoNumero += "-" + ATitulo.DigitoNossoNumero();
  textos.Carteira = ATitulo.Carteira;
  FormatarBoleto(ATitulo, textos.AgenciaCodigoCedente, textos.NossoNumero, textos.Carteira,
                 textos.EspecieDocumento, textos.UsoBanco);
  return textos;
}

}  // namespace bankslip
