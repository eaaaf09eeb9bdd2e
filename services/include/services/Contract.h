#pragma once

#include "soap/TypeInfo.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// Descriptors of a contract unit: pure data, generated from the unit's definition files, which
// the generic driver turns into the unit's registration calls. Texts are UTF-8, namespaces are
// full URIs.
namespace services {

// Option lists are written out by the generator as the registries keep them
// ([Key="value", ...], empty without options), so loading a unit composes none of them.

// A parameter entry (RegisterParamInfo), also the result entry of an operation.
struct ParamDesc {
  std::string_view name;
  uint32_t flags = 0;
  std::string_view options;  // Namespace, then ArrayItemName
};

struct OperationDesc {
  std::string_view name;
  bool hasMethodInfo = false;      // RegisterMethodInfo
  std::string_view returnOptions;  // ReturnName
  uint32_t returnFlags = 0;
  std::span<const ParamDesc> params;  // only the parameters that have an entry, in order
  bool hasResultEntry = false;
  ParamDesc result;  // named after the return element
};

struct InterfaceDesc {
  const soap::TypeInfo* info = nullptr;
  std::string_view ns;
  std::string_view wsdlEncoding;
  bool hasDefaultSOAPAction = false;
  std::string_view soapAction;
  bool document = false;                      // ioDocument; RPC style without it
  std::span<const OperationDesc> operations;  // slot order
};

enum class TypeRegistration : uint8_t { XSClass, XSInfo };

struct ItemNameDesc {
  std::string_view property;
  std::string_view options;  // ArrayItemName
};

struct TypeDesc {
  const soap::TypeInfo* info = nullptr;
  TypeRegistration registration = TypeRegistration::XSInfo;
  std::string_view ns;
  std::string_view name;
  std::string_view externalName;            // empty where the XML name is the name
  std::span<const ItemNameDesc> itemNames;  // property entries right after the class
};

// A named slice of the type registrations (e.g. the NF-e unit's three blocks).
struct BlockDesc {
  std::string_view name;
  size_t first = 0;
  size_t count = 0;
};

struct UnitDescriptor {
  std::string_view name;
  std::span<const InterfaceDesc> interfaces;
  std::span<const TypeDesc> types;  // registration order
  std::span<const BlockDesc> blocks;
};

}  // namespace services
