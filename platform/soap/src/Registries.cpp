/*
 * Holds the process-wide registries, built on the first call so that static initialisers in other
 * units can register in whatever order they run.
 */
#include "soap/Registries.h"

namespace soap {
Registries& PluginRegistries() {
  static Registries registries(qEnvironmentVariableIsSet("NV_CONTRACT_JOURNAL"));
  return registries;
}
}  // namespace soap

TInvokableClassRegistry& InvRegistry() {
  return soap::PluginRegistries().invokable;
}

TRemotableTypeRegistry& RemClassRegistry() {
  return soap::PluginRegistries().types;
}
