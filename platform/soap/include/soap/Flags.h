#pragma once

#include <QString>

#include <cstdint>
#include <string_view>

// Flag words of the service description (properties, return values, parameters), written in
// the definitions as letters in this order: o n u q a t r y Q.
namespace soap {

enum : uint32_t {
  flagOptional = 0x1,     // o
  flagUnbounded = 0x2,    // u
  flagNillable = 0x4,     // n
  flagUnqualified = 0x8,  // q
  flagAttribute = 0x10,   // a
  flagText = 0x20,        // t
  flagAny = 0x40,         // y
  flagRef = 0x80,         // r
  flagQualified = 0x100,  // Q
};

// "onuq" -> 0xF; false for a letter that is no flag (the result is then 0).
bool FlagsFromLetters(std::string_view letters, uint32_t& flags);
// 0xF -> "onuq"; letters in the canonical order.
QString FlagLetters(uint32_t flags);

}  // namespace soap

// Invoke options of an interface entry.
enum TIntfInvokeOption : uint8_t {
  ioDefault = 0,
  ioDocument = 1,
  ioLiteral = 2,
  ioHasDefaultSOAPAction = 4,
  ioHasReturnParamNames = 8,
  ioHasNamespace = 16,
};
using TIntfInvokeOptions = uint8_t;

namespace soap {
QString InvokeOptionName(TIntfInvokeOption option);
// Multiple-reference option of a class registration; the contracts keep the default.
enum class MultiRefOption : uint8_t { Default, MultiRef, NoMultiRef };
QString MultiRefOptionName(MultiRefOption option);
}  // namespace soap
