// Registration of the bank classes, and the file operations of the banks without a layout.

#include "bancos/NV_BANCOS.h"

#include "bankslip/fvlCobranca.h"
#include "bankslip/fvlCobrancaBatch.h"
#include "rtl/Exceptions.h"

#include <type_traits>

namespace {

using bankslip::BankCall;
using bankslip::BankClass;

// The message must be UTF-8 and hold both %1 and %2, which receive the code and the name. Both are
// filled in one call, so a percent sign in a bank's name would not be taken for a placeholder.
template <class T>
void Levantar(const char* mensagem) {
  throw Exception(QString::fromUtf8(mensagem).arg(QLatin1String(T::Codigo), T::GetNomeBanco()));
}

// The call frame is type-erased: a missing argument is reported, never dereferenced.
template <class P>
P& Argumento(P* valor, const char* operacao) {
  // The message names the operation, not the argument, so FormatarBoleto reports the same text
  // whichever of its six is missing.
  if (!valor)
    throw Exception(
        QStringLiteral("Chamada de %1 sem um de seus argumentos").arg(QLatin1String(operacao)));
  return *valor;
}

// Publishes the static functions of T under their names. Each lambda ignores the instance it
// receives, reads its arguments from the BankCall and leaves the result there, in Texto, Booleano
// or Inteiro, or through the text pointers for FormatarBoleto.
template <class T>
void Registrar(bankslip::BankRegistry& registry) {
  const QString nome = bankslip::BankClassName(QLatin1String(T::Codigo));
  // A class already in the registry is left as it stands, so registering twice neither replaces
  // nor repeats its operations.
  if (registry.HasClass(nome)) return;
  auto& classe = registry.RegisterClass(
      nome, [] { return std::unique_ptr<BankClass>(std::make_unique<T>()); });
  classe.Publish(QStringLiteral("GetNomeBanco"),
                 [](BankClass&, BankCall& c) { c.Texto = T::GetNomeBanco(); });
  classe.Publish(QStringLiteral("CalcularDigitoNossoNumero"), [](BankClass&, BankCall& c) {
    c.Texto = T::CalcularDigitoNossoNumero(Argumento(c.ATitulo, "CalcularDigitoNossoNumero"));
  });
  classe.Publish(QStringLiteral("GetCampoLivreCodigoBarra"), [](BankClass&, BankCall& c) {
    c.Texto = T::GetCampoLivreCodigoBarra(Argumento(c.ATitulo, "GetCampoLivreCodigoBarra"));
  });
  classe.Publish(QStringLiteral("FormatarBoleto"), [](BankClass&, BankCall& c) {
    constexpr const char* op = "FormatarBoleto";
    T::FormatarBoleto(Argumento(c.ATitulo, op), Argumento(c.AAgenciaCodigoCedente, op),
                      Argumento(c.ANossoNumero, op), Argumento(c.ACarteira, op),
                      Argumento(c.AEspecieDocumento, op), Argumento(c.AUsoBanco, op));
  });
  classe.Publish(QStringLiteral("GerarRemessa"), [](BankClass&, BankCall& c) {
    // An output given in Saida wins, even when Remessa is set too. Only without it are the lines
    // of Remessa needed, wrapped so that the bank sees the same SaidaRemessa interface either way.
    if (c.Saida) {
      c.Booleano = T::GerarRemessa(c.ACobranca, *c.Saida);
      return;
    }
    bankslip::LinhasRemessa linhas(Argumento(c.Remessa, "GerarRemessa"));
    c.Booleano = T::GerarRemessa(c.ACobranca, linhas);
  });
  classe.Publish(QStringLiteral("LerRetorno"), [](BankClass&, BankCall& c) {
    c.Booleano = T::LerRetorno(c.ACobranca, Argumento(c.Retorno, "LerRetorno"));
  });
  // Decided at compile time: the other banks do not get this operation at all, so callers cannot
  // count on finding it by name.
  if constexpr (std::is_same_v<T, TfvlBanco399>) {
    classe.Publish(QStringLiteral("DataJuliano"),
                   [](BankClass&, BankCall& c) { c.Inteiro = bankslip::DataJuliano(c.DT); });
  }
}

}  // namespace

// File operations by the bank table: "raises" banks name themselves, "returns False" banks
// write and read nothing; banks with a layout of their own define theirs in their files.
#define NV_ARQUIVOS_Levanta(codigo)                                                   \
  bool TfvlBanco##codigo::GerarRemessa(TfvlCobranca*, bankslip::SaidaRemessa&) {      \
    Levantar<TfvlBanco##codigo>(                                                      \
        "Geração de arquivo remessa não está disponível para o banco %1 - %2");       \
    return false;                                                                     \
  }                                                                                   \
  bool TfvlBanco##codigo::LerRetorno(TfvlCobranca*, const bankslip::LinhasRetorno&) { \
    Levantar<TfvlBanco##codigo>(                                                      \
        "Processamento de arquivo retorno não está disponível para o banco %1 - %2"); \
    return false;                                                                     \
  }
// Returns False without raising, so the caller learns of it only from the result: GerarRemessa on
// bank 707 sets Booleano to false and writes nothing.
#define NV_ARQUIVOS_Falso(codigo)                                                     \
  bool TfvlBanco##codigo::GerarRemessa(TfvlCobranca*, bankslip::SaidaRemessa&) {      \
    return false;                                                                     \
  }                                                                                   \
  bool TfvlBanco##codigo::LerRetorno(TfvlCobranca*, const bankslip::LinhasRetorno&) { \
    return false;                                                                     \
  }
// Empty on purpose: banks 341, 653 and 104 define both functions in their own files, and a second
// definition here would break the link.
#define NV_ARQUIVOS_Proprio(codigo)
// The third column is pasted into a macro name, so a mode without its NV_ARQUIVOS_ macro does not
// compile.
#define NV_ARQUIVOS(codigo, nome, modo, ...) NV_ARQUIVOS_##modo(codigo)
NV_BANCOS(NV_ARQUIVOS)

namespace bankslip {

// Naming each class here, row by row in table order, also makes the linker demand all of its
// operations.
void RegisterBankClasses(BankRegistry& registry) {
#define NV_REGISTRAR(codigo, nome, modo, ...) Registrar<TfvlBanco##codigo>(registry);
  NV_BANCOS(NV_REGISTRAR)
#undef NV_REGISTRAR
}

}  // namespace bankslip
