#pragma once

#include "rtl/Variant.h"
#include "soap/TypeInfo.h"

// Base of the service interfaces. The system only describes them; nothing implements them.
class IInvokable {
 public:
  virtual ~IInvokable() = default;
};

namespace soap {
inline const TypeInfo& soapTypeInfo(const IInvokable*) {
  return InvokableInfo;
}
// anyType travels as a variant holding any simple value.
using AnyType = ::Variant;
}  // namespace soap
