// A plug-in's exports as the host declares them: compiles.
#include "hostapi/PluginExports.h"

HOSTAPI_EXPORT void DBSync(void*, void*, void*) {}
HOSTAPI_EXPORT void LibExit() {}
HOSTAPI_EXPORT void ex_equipe(void*, uint8_t) {}
HOSTAPI_EXPORT void ex_impressao_frete_ctrc_veldano(TF_Fretes_CTRC**) {}
