#pragma once

// The exports a plug-in offers the host, as the host calls them. Every export is extern "C"
// and catches everything: nothing is thrown back into the host.

class TF_Fretes_CTRC;

namespace hostapi {

// DBSync: an ignored value, the engine connection handle, an ignored value.
using DBSyncProc = void (*)(void*, void*, void*);
// LibExit: no arguments.
using LibExitProc = void (*)();
// A form entry point: an ignored value, then the modal flag.
using FormEntryProc = void (*)(void*, bool);
// A freight-bill entry point: the host's freight-bill list form, by reference.
using FreightEntryProc = void (*)(TF_Fretes_CTRC**);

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
