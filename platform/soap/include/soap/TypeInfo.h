#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// Type information of the contracts: what the registries key on and what a serializer would
// read (property metadata with flag words, enumeration names, interface slots). All of it is
// constant data, so it exists before any registration runs.
namespace soap {

enum class TypeKind : uint8_t { Scalar, Class, Array, Enumeration, Named, Interface };
enum class ParamDirection : uint8_t { In, InOut, Out };

struct TypeInfo;

struct PropInfo {
  std::string_view name;
  const TypeInfo* type = nullptr;
  uint32_t flags = 0;
  bool hasFlagWord = false;  // "[n]" and no bracket both lack the optional flag, but differ here
};

struct ParamInfo {
  std::string_view name;
  const TypeInfo* type = nullptr;
  ParamDirection direction = ParamDirection::In;
};

struct MethodInfo {
  std::string_view name;
  std::span<const ParamInfo> params;
  const TypeInfo* result = nullptr;  // none: a procedure
};

struct TypeInfo {
  TypeKind kind = TypeKind::Scalar;
  std::string_view name;
  const TypeInfo* base = nullptr;            // class: base class; named type: its scalar
  const TypeInfo* element = nullptr;         // array: element type
  std::span<const PropInfo> props;           // class: own properties in declaration order
  std::span<const std::string_view> values;  // enumeration: names by ordinal
  std::string_view guid;                     // interface identifier
  std::span<const MethodInfo> methods;       // interface: operations in slot order
  std::string_view xsdName;                  // scalar: its XML Schema type
};

// The class library's built-in types. `RemotableInfo` stands for TRemotable itself.
extern const TypeInfo RemotableInfo;
extern const TypeInfo InvokableInfo;
extern const TypeInfo XsString;
extern const TypeInfo XsInt;
extern const TypeInfo XsShort;
extern const TypeInfo XsUnsignedByte;
extern const TypeInfo XsLong;
extern const TypeInfo XsDouble;
extern const TypeInfo XsBoolean;
extern const TypeInfo XsDateTime;
extern const TypeInfo XsDecimal;
extern const TypeInfo XsAnyType;
extern const TypeInfo XsBase64Binary;
extern const TypeInfo XsXMLDocument;  // held as a whole, never registered as an XML type

// The scalars that the class library maps to XML Schema types, in a fixed order.
std::span<const TypeInfo* const> BuiltInScalars();

// Whether a class is the given class or derives from it.
bool InheritsFrom(const TypeInfo& cls, const TypeInfo& ancestor);

// TypeInfoOf<T>(): contract types provide `soapTypeInfo(const T*)` next to T (found by ADL).
template <class T>
const TypeInfo& TypeInfoOf() {
  return soapTypeInfo(static_cast<const T*>(nullptr));
}

}  // namespace soap
