// File operations of the banks with a layout of their own (341 and 653 CNAB 400, 104 CNAB 240
// and 400) until their writers and readers land; the batch reports them as not available.

#include "bancos/fvlCobBancos.h"

#include "rtl/Exceptions.h"

namespace {

[[noreturn]] void Indisponivel(const char* codigo, const char* texto) {
  throw Exception(QString::fromUtf8(texto).arg(QLatin1String(codigo)));
}

}  // namespace

#define NV_ARQUIVOS_PENDENTES(codigo)                                                            \
  bool TfvlBanco##codigo::GerarRemessa(TfvlCobranca*, TStringList&) {                            \
    Indisponivel(#codigo, "A geração de arquivo remessa para o banco %1 não está disponível");   \
  }                                                                                              \
  bool TfvlBanco##codigo::LerRetorno(TfvlCobranca*, const TStringList&) {                        \
    Indisponivel(#codigo, "O processamento de arquivo retorno do banco %1 não está disponível"); \
  }
NV_ARQUIVOS_PENDENTES(341)
NV_ARQUIVOS_PENDENTES(653)
NV_ARQUIVOS_PENDENTES(104)
