/*
 * Calls one replaceable, process-wide hook whenever a TRemotable is destroyed; SetDestroyHook
 * hands back the previous hook so that a caller can restore it.
 */
#include "soap/Remotable.h"

#include <utility>

namespace {
soap::DestroyHook& hook() {
  static soap::DestroyHook h;
  return h;
}
}  // namespace

TRemotable::~TRemotable() {
  // The derived parts are already destroyed here, so the hook can rely on no more than the base
  // object and its address.
  if (hook()) hook()(this);
}

namespace soap {
DestroyHook SetDestroyHook(DestroyHook h) {
  return std::exchange(hook(), std::move(h));
}
}  // namespace soap
