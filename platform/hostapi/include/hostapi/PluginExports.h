#pragma once

// The exports a plug-in offers the host, as the host calls them. Every export is extern "C"
// and catches everything: nothing is thrown back into the host. The plug-ins' definitions and
// the host's calls both come from the types below, so a change to one side that the other does
// not follow fails to compile.

#include <cstdint>

class TF_Fretes_CTRC;

namespace hostapi {

// DBSync: an ignored value, the engine connection handle, an ignored value.
using DBSyncFn = void(void*, void*, void*);
// LibExit: no arguments.
using LibExitFn = void();
// A form entry point: an ignored value, then the modal flag as the host's one-byte Boolean
// (any non-zero byte is true).
using FormEntryFn = void(void*, uint8_t);
// A freight-bill entry point: the host's freight-bill list form, by reference.
using FreightEntryFn = void(TF_Fretes_CTRC**);

enum class EntryKind { Form, Freight };

struct KnownEntry {
  const char* name;
  EntryKind kind;
  const char* title;
};

// The feature exports the host knows how to call.
inline constexpr KnownEntry kKnownEntries[] = {
    {"Ex_F_RComissoesFaturamentoLiquidacao", EntryKind::Form,
     "VEN111 - Relatório Análise Comissões Faturamento x Liquidação"},
    {"ex_equipe", EntryKind::Form, "Equipe de Vendas"},
    {"ex_impressao_frete_ctrc_veldano", EntryKind::Freight, "Impressão CTRC (Veldano)"},
    {"ex_Impressao_Frete_CTRC_Miravelo", EntryKind::Freight, "Impressão CTRC (Miravelo)"},
};

}  // namespace hostapi

// The exports themselves, declared once from those types. A plug-in defines the ones it offers
// (with default visibility); a definition whose arguments differ conflicts with these.
#define HOSTAPI_EXPORT extern "C" __attribute__((visibility("default")))

HOSTAPI_EXPORT hostapi::DBSyncFn DBSync;
HOSTAPI_EXPORT hostapi::LibExitFn LibExit;
HOSTAPI_EXPORT hostapi::FormEntryFn Ex_F_RComissoesFaturamentoLiquidacao;
HOSTAPI_EXPORT hostapi::FormEntryFn ex_equipe;
HOSTAPI_EXPORT hostapi::FreightEntryFn ex_impressao_frete_ctrc_veldano;
HOSTAPI_EXPORT hostapi::FreightEntryFn ex_Impressao_Frete_CTRC_Miravelo;
