/*
 * Defines the built-in type descriptions and the test for inheritance between types. They are
 * constant-initialised, so static initialisers elsewhere can use them in any order, and a type is
 * identified by the address of its description.
 */
#include "soap/TypeInfo.h"

#include <array>

namespace soap {

namespace {
constexpr TypeInfo builtIn(TypeKind kind, std::string_view name, std::string_view xsd = {}) {
  TypeInfo t;
  t.kind = kind;
  t.name = name;
  t.xsdName = xsd;
  return t;
}
}  // namespace

constinit const TypeInfo RemotableInfo = builtIn(TypeKind::Class, "TRemotable");
constinit const TypeInfo InvokableInfo = builtIn(TypeKind::Interface, "IInvokable");

// The XML Schema name serves as both the type's name and its xsdName.
#define NV_SCALAR(var, xsd) constinit const TypeInfo var = builtIn(TypeKind::Scalar, xsd, xsd);
NV_SCALAR(XsString, "string")
NV_SCALAR(XsInt, "int")
NV_SCALAR(XsShort, "short")
NV_SCALAR(XsUnsignedByte, "unsignedByte")
NV_SCALAR(XsLong, "long")
NV_SCALAR(XsDouble, "double")
NV_SCALAR(XsBoolean, "boolean")
NV_SCALAR(XsDateTime, "dateTime")
NV_SCALAR(XsDecimal, "decimal")
NV_SCALAR(XsAnyType, "anyType")
NV_SCALAR(XsBase64Binary, "base64Binary")
#undef NV_SCALAR
constinit const TypeInfo XsXMLDocument = builtIn(TypeKind::Scalar, "IXMLDocument");

// XsXMLDocument has no xsdName and is not in this list, so the type registry does not add it by
// itself.
std::span<const TypeInfo* const> BuiltInScalars() {
  static constexpr std::array<const TypeInfo*, 11> scalars{
      &XsString,  &XsInt,      &XsShort,   &XsUnsignedByte, &XsLong,        &XsDouble,
      &XsBoolean, &XsDateTime, &XsDecimal, &XsAnyType,      &XsBase64Binary};
  return scalars;
}

bool InheritsFrom(const TypeInfo& cls, const TypeInfo& ancestor) {
  for (const TypeInfo* t = &cls; t; t = t->base) {
    if (t == &ancestor) return true;
  }
  // A class whose base chain does not reach RemotableInfo still counts as derived from it; other
  // kinds of type do not.
  return &ancestor == &RemotableInfo && cls.kind == TypeKind::Class;
}

}  // namespace soap
