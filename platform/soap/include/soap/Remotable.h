#pragma once

#include "soap/TypeInfo.h"

#include <functional>

// Base of every data-contract object. Contract objects own what their object properties and
// object arrays hold (raw pointers by design: one holder at a time, freed by the holder).
class TRemotable {
 public:
  TRemotable() = default;
  virtual ~TRemotable();

  TRemotable(const TRemotable&) = delete;
  TRemotable& operator=(const TRemotable&) = delete;
};

namespace soap {

inline const TypeInfo& soapTypeInfo(const TRemotable*) {
  return RemotableInfo;
}

// Test hook: called with the object's address when TRemotable's own destructor runs, i.e.
// after the derived destructors have freed what the object held. Returns the previous hook.
using DestroyHook = std::function<void(const TRemotable*)>;
DestroyHook SetDestroyHook(DestroyHook hook);

}  // namespace soap
