// A form entry point that takes the modal flag as a C++ bool, not as the host's one-byte
// Boolean: refused.
#include "hostapi/PluginExports.h"

HOSTAPI_EXPORT void ex_equipe(void*, bool) {}
