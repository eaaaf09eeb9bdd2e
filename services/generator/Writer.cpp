#include "Definitions.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

namespace contractgen {

namespace {

// C++ keywords and macros that a wire name may spell; such names get a trailing underscore.
const std::set<std::string>& reserved() {
  static const std::set<std::string> words{"alignas",
                                           "alignof",
                                           "and",
                                           "asm",
                                           "auto",
                                           "bitand",
                                           "bitor",
                                           "bool",
                                           "break",
                                           "case",
                                           "catch",
                                           "char",
                                           "char8_t",
                                           "class",
                                           "concept",
                                           "const",
                                           "consteval",
                                           "constexpr",
                                           "constinit",
                                           "continue",
                                           "co_await",
                                           "co_return",
                                           "co_yield",
                                           "decltype",
                                           "default",
                                           "delete",
                                           "do",
                                           "double",
                                           "else",
                                           "enum",
                                           "explicit",
                                           "export",
                                           "extern",
                                           "false",
                                           "float",
                                           "for",
                                           "friend",
                                           "goto",
                                           "if",
                                           "inline",
                                           "int",
                                           "long",
                                           "mutable",
                                           "namespace",
                                           "new",
                                           "noexcept",
                                           "not",
                                           "nullptr",
                                           "operator",
                                           "or",
                                           "private",
                                           "protected",
                                           "public",
                                           "register",
                                           "requires",
                                           "return",
                                           "short",
                                           "signed",
                                           "sizeof",
                                           "static",
                                           "struct",
                                           "switch",
                                           "template",
                                           "this",
                                           "throw",
                                           "true",
                                           "try",
                                           "typedef",
                                           "typeid",
                                           "typename",
                                           "union",
                                           "unsigned",
                                           "using",
                                           "virtual",
                                           "void",
                                           "volatile",
                                           "while",
                                           "xor",
                                           "signals",
                                           "slots",
                                           "emit",
                                           "foreach",
                                           "forever",
                                           "NULL",
                                           "EOF",
                                           "TRUE",
                                           "FALSE",
                                           "DOMAIN",
                                           "OVERFLOW",
                                           "UNDERFLOW",
                                           "errno",
                                           "major",
                                           "minor",
                                           "stdin",
                                           "stdout",
                                           "stderr",
                                           "assert",
                                           "TRemotable",
                                           "IInvokable",
                                           "typeinfo",
                                           "unitDescriptor",
                                           "soapTypeInfo"};
  return words;
}

std::string id(const std::string& name, const std::string& enclosing = {}) {
  if (reserved().count(name) || name == enclosing) return name + "_";
  return name;
}

std::string literal(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string hex(uint32_t v) {
  std::ostringstream o;
  o << "0x" << std::hex << v;
  return o.str();
}

class Writer {
 public:
  explicit Writer(const Unit& unit) : u(unit), ns("::" + unit.name + "::") {}

  std::string header() {
    std::ostringstream h;
    h << "// Generated by contract-gen from the definition files of " << u.name
      << "; do not edit.\n#pragma once\n\n"
      << "#include \"services/Contract.h\"\n#include \"soap/DynArray.h\"\n"
      << "#include \"soap/Invokable.h\"\n#include \"soap/Remotable.h\"\n"
      << "#include \"soap/RemotableTypeRegistry.h\"\n#include \"soap/XMLDocument.h\"\n"
      << "#include \"soap/XSTypes.h\"\n\n#include <QString>\n\n#include <cstdint>\n\n"
      << "namespace " << u.name << " {\n\n";
    for (const Type& t : u.types) {
      if (t.kind == Kind::Class || t.kind == Kind::Element) h << "class " << id(t.name) << ";\n";
    }
    h << "\n";
    for (const Type& t : u.types) {
      if (t.kind == Kind::Enum) {
        h << "enum class " << id(t.name) << " : uint8_t {";
        for (size_t i = 0; i < t.values.size(); ++i) {
          h << (i ? ", " : " ") << id(t.values[i]);
        }
        h << " };\n";
      } else if (t.kind == Kind::Named) {
        const std::string n = id(t.name);
        h << "class " << n << " : public QString {\n public:\n  using QString::QString;\n  " << n
          << "() = default;\n  " << n << "(const QString& value) : QString(value) {}\n};\n";
      }
    }
    std::set<std::string> done;
    std::function<void(const Type&)> array = [&](const Type& t) {
      if (!done.insert(t.name).second) return;
      if (const Type* e = u.find(t.element); e && e->kind == Kind::Array) array(*e);
      h << "class " << id(t.name) << " : public soap::DynArray<" << valueType(t.element)
        << "> {\n public:\n  using DynArray::DynArray;\n};\n";
    };
    for (const Type& t : u.types) {
      if (t.kind == Kind::Array) array(t);
    }
    h << "\n";
    std::function<void(const Type&)> cls = [&](const Type& t) {
      if (!done.insert(t.name).second) return;
      if (const Type* b = u.find(t.base)) cls(*b);
      writeClass(h, t);
    };
    for (const Type& t : u.types) {
      if (t.kind == Kind::Class || t.kind == Kind::Element) cls(t);
    }
    for (const Interface& i : u.interfaces)
      writeInterface(h, i);

    h << "namespace typeinfo {\n";
    for (const Type& t : u.types)
      h << "extern const soap::TypeInfo " << id(t.name) << ";\n";
    for (const Interface& i : u.interfaces) {
      h << "extern const soap::TypeInfo " << id(i.name) << ";\n";
    }
    h << "}  // namespace typeinfo\n\n";
    auto adl = [&](const std::string& name) {
      h << "inline const soap::TypeInfo& soapTypeInfo(const " << id(name)
        << "*) {\n  return typeinfo::" << id(name) << ";\n}\n";
    };
    for (const Type& t : u.types)
      adl(t.name);
    for (const Interface& i : u.interfaces)
      adl(i.name);
    h << "\n// What the unit registers, for the driver and the unit list.\n"
      << "extern const services::UnitDescriptor unitDescriptor;\n";
    for (size_t b = 0; b < u.blocks.size(); ++b) {
      if (!u.blocks[b].name.empty()) {
        h << "void " << u.blocks[b].name << "(TRemotableTypeRegistry& registry);\n";
      }
    }
    h << "\n}  // namespace " << u.name << "\n";
    return h.str();
  }

  // The interfaces' type information and the descriptors, with the types' own code unless that
  // has sources of its own.
  std::string source(bool withTypes) {
    std::ostringstream c;
    c << "// Generated by contract-gen from the definition files of " << u.name
      << "; do not edit.\n#include \"" << u.name
      << ".h\"\n\n#include \"services/Registration.h\"\n\n"
      << "namespace " << u.name << " {\n\n";
    if (withTypes) writeTypes(c, 0, u.types.size());
    c << "namespace {\n";
    std::ostringstream infos;
    for (size_t k = 0; k < u.interfaces.size(); ++k) {
      const Interface& i = u.interfaces[k];
      const std::string n = std::to_string(k);
      std::string methods = "{}";
      for (size_t m = 0; m < i.operations.size(); ++m) {
        const Operation& op = i.operations[m];
        if (op.params.empty()) continue;
        c << "constexpr soap::ParamInfo params" << n << "_" << m << "[] = {\n";
        for (const Param& p : op.params) {
          c << "    {" << literal(p.name) << ", " << info(p.type) << ", "
            << (p.direction == Direction::In      ? "soap::ParamDirection::In"
                : p.direction == Direction::InOut ? "soap::ParamDirection::InOut"
                                                  : "soap::ParamDirection::Out")
            << "},\n";
        }
        c << "};\n";
      }
      if (!i.operations.empty()) {
        c << "constexpr soap::MethodInfo methods" << n << "[] = {\n";
        for (size_t m = 0; m < i.operations.size(); ++m) {
          const Operation& op = i.operations[m];
          c << "    {" << literal(op.name) << ", "
            << (op.params.empty() ? "{}" : "params" + n + "_" + std::to_string(m)) << ", "
            << (op.result.empty() ? "nullptr" : info(op.result)) << "},\n";
        }
        c << "};\n";
        methods = "methods" + n;
      }
      infos << "constinit const soap::TypeInfo " << id(i.name) << "{soap::TypeKind::Interface, "
            << literal(i.name) << ", &soap::InvokableInfo, nullptr, {}, {}, " << literal(i.guid)
            << ", " << methods << ", {}};\n";
    }
    c << "}  // namespace\n\nnamespace typeinfo {\n"
      << infos.str() << "}  // namespace typeinfo\n\n";

    writeDescriptors(c);
    c << "\n}  // namespace " << u.name << "\n";
    return c.str();
  }

  // The destructors and type information of one slice of the types, a source of its own so
  // that a large unit compiles in parallel.
  std::string typeSource(size_t first, size_t last) {
    std::ostringstream c;
    c << "// Generated by contract-gen from the definition files of " << u.name
      << "; do not edit.\n#include \"" << u.name << ".h\"\n\n"
      << "namespace " << u.name << " {\n\n";
    writeTypes(c, first, last);
    c << "}  // namespace " << u.name << "\n";
    return c.str();
  }

  // Where the slices of the types end: contiguous, of about equal weight (a type and each of
  // its properties count one).
  std::vector<size_t> slices(size_t count) const {
    size_t total = 0;
    for (const Type& t : u.types)
      total += 1 + t.props.size();
    std::vector<size_t> ends;
    size_t done = 0;
    for (size_t k = 0; k < u.types.size() && ends.size() + 1 < count; ++k) {
      done += 1 + u.types[k].props.size();
      if (done * count >= total * (ends.size() + 1)) ends.push_back(k + 1);
    }
    while (ends.size() < count)
      ends.push_back(u.types.size());
    return ends;
  }

 private:
  static const char* kindName(Kind k) {
    switch (k) {
      case Kind::Class:
      case Kind::Element:
        return "soap::TypeKind::Class";
      case Kind::Array:
        return "soap::TypeKind::Array";
      case Kind::Enum:
        return "soap::TypeKind::Enumeration";
      case Kind::Named:
        return "soap::TypeKind::Named";
      case Kind::Scalar:
        break;
    }
    return "soap::TypeKind::Scalar";
  }

  std::string info(const std::string& type) const {
    static const std::map<std::string, std::string> scalars{{"string", "String"},
                                                            {"int", "Int"},
                                                            {"short", "Short"},
                                                            {"unsignedByte", "UnsignedByte"},
                                                            {"long", "Long"},
                                                            {"double", "Double"},
                                                            {"boolean", "Boolean"},
                                                            {"dateTime", "DateTime"},
                                                            {"decimal", "Decimal"},
                                                            {"anyType", "AnyType"},
                                                            {"base64Binary", "Base64Binary"},
                                                            {"xmlDocument", "XMLDocument"}};
    const auto it = scalars.find(type);
    if (it != scalars.end()) return "&soap::Xs" + it->second;
    return "&" + ns + "typeinfo::" + id(type);
  }

  // The C++ type that holds a value of the notation's type.
  std::string valueType(const std::string& type) const {
    static const std::map<std::string, std::string> scalars{{"string", "QString"},
                                                            {"int", "int32_t"},
                                                            {"short", "int16_t"},
                                                            {"unsignedByte", "uint8_t"},
                                                            {"long", "int64_t"},
                                                            {"double", "double"},
                                                            {"boolean", "bool"},
                                                            {"dateTime", "TXSDateTime*"},
                                                            {"decimal", "TXSDecimal*"},
                                                            {"anyType", "soap::AnyType"},
                                                            {"base64Binary", "TByteDynArray"},
                                                            {"xmlDocument", "IXMLDocument"}};
    const auto it = scalars.find(type);
    if (it != scalars.end()) return it->second;
    const Type* t = u.find(type);
    if (t && (t->kind == Kind::Class || t->kind == Kind::Element)) return ns + id(type) + "*";
    return ns + id(type);
  }

  bool passByReference(const std::string& type) const {
    if (type == "string" || type == "anyType" || type == "base64Binary" || type == "xmlDocument")
      return true;
    const Type* t = u.find(type);
    return t && (t->kind == Kind::Array || t->kind == Kind::Named);
  }

  std::string inType(const std::string& type) const {
    return passByReference(type) ? "const " + valueType(type) + "&" : valueType(type);
  }

  std::string initializer(const std::string& type) const {
    if (type == "int" || type == "short" || type == "unsignedByte" || type == "long" ||
        type == "double")
      return " = 0";
    if (type == "boolean") return " = false";
    if (isObject(type)) return " = nullptr";
    const Type* t = u.find(type);
    if (t && t->kind == Kind::Enum) return "{}";
    return "";
  }

  bool isObject(const std::string& type) const {
    if (type == "dateTime" || type == "decimal") return true;
    const Type* t = u.find(type);
    return t && (t->kind == Kind::Class || t->kind == Kind::Element);
  }

  bool isObjectArray(const std::string& type) const {
    const Type* t = u.find(type);
    return t && t->kind == Kind::Array && isObject(t->element);
  }

  bool ownsObjects(const Type& t) const {
    for (const Property& p : t.props) {
      if (isObject(p.type) || isObjectArray(p.type)) return true;
    }
    return false;
  }

  void writeClass(std::ostringstream& h, const Type& t) {
    const std::string n = id(t.name);
    const std::string base = t.base.empty() ? "TRemotable" : ns + id(t.base);
    if (t.kind == Kind::Element) {
      h << "// Element class of " << t.base << ".\nclass " << n << " : public " << base
        << " {};\n\n";
      return;
    }
    h << "class " << n << " : public " << base << " {\n public:\n";
    if (ownsObjects(t)) h << "  ~" << n << "() override;\n";
    for (const Property& p : t.props) {
      const std::string v = valueType(p.type);
      const bool optional = p.flags & 0x1;
      h << "  " << (passByReference(p.type) ? "const " + v + "&" : v) << " " << id(p.name, n)
        << "() const { return F" << p.name << "; }\n";
      h << "  void Set" << p.name << "(" << inType(p.type) << " Value) {\n    F" << p.name
        << " = Value;\n";
      if (optional) h << "    F" << p.name << "_Specified = true;\n";
      h << "  }\n";
      if (optional) {
        h << "  bool " << p.name << "_Specified() const { return F" << p.name << "_Specified; }\n";
      }
    }
    if (!t.props.empty()) h << "\n private:\n";
    for (const Property& p : t.props) {
      h << "  " << valueType(p.type) << " F" << p.name << initializer(p.type) << ";\n";
      if (p.flags & 0x1) h << "  bool F" << p.name << "_Specified = false;\n";
    }
    h << "};\n\n";
  }

  void writeTypes(std::ostringstream& c, size_t first, size_t last) {
    for (size_t k = first; k < last; ++k) {
      const Type& t = u.types[k];
      if (t.kind == Kind::Class && ownsObjects(t)) writeDestructor(c, t);
    }
    c << "namespace {\n";
    std::ostringstream infos;
    for (size_t k = first; k < last; ++k) {
      const Type& t = u.types[k];
      const std::string n = std::to_string(k);
      std::string props = "{}", values = "{}", base = "nullptr", element = "nullptr";
      if (!t.props.empty()) {
        c << "constexpr soap::PropInfo props" << n << "[] = {\n";
        for (const Property& p : t.props) {
          c << "    {" << literal(p.name) << ", " << info(p.type) << ", " << hex(p.flags) << ", "
            << (p.hasFlagWord ? "true" : "false") << "},\n";
        }
        c << "};\n";
        props = "props" + n;
      }
      if (!t.values.empty()) {
        c << "constexpr std::string_view values" << n << "[] = {";
        for (size_t i = 0; i < t.values.size(); ++i)
          c << (i ? ", " : "") << literal(t.values[i]);
        c << "};\n";
        values = "values" + n;
      }
      if (t.kind == Kind::Class || t.kind == Kind::Element) {
        base = t.base.empty() ? "&soap::RemotableInfo" : info(t.base);
      }
      if (t.kind == Kind::Array) element = info(t.element);
      if (t.kind == Kind::Named) base = info(t.element);
      infos << "constinit const soap::TypeInfo " << id(t.name) << "{" << kindName(t.kind) << ", "
            << literal(t.name) << ", " << base << ", " << element << ", " << props << ", " << values
            << ", {}, {}, {}};\n";
    }
    c << "}  // namespace\n\nnamespace typeinfo {\n"
      << infos.str() << "}  // namespace typeinfo\n\n";
  }

  void writeDestructor(std::ostringstream& c, const Type& t) {
    const std::string n = id(t.name);
    c << n << "::~" << n << "() {\n";
    for (const Property& p : t.props) {
      if (!isObjectArray(p.type)) continue;
      c << "  for (int i = 0; i < F" << p.name << ".Length(); ++i) {\n    auto* item = F" << p.name
        << "[i];\n    F" << p.name << "[i] = nullptr;\n    delete item;\n  }\n  F" << p.name
        << ".SetLength(0);\n";
    }
    for (const Property& p : t.props) {
      if (!isObject(p.type)) continue;
      c << "  {\n    auto* held = F" << p.name << ";\n    F" << p.name
        << " = nullptr;\n    delete held;\n  }\n";
    }
    c << "}\n\n";
  }

  void writeInterface(std::ostringstream& h, const Interface& i) {
    const std::string n = id(i.name);
    h << "// " << i.guid << "\nclass " << n << " : public IInvokable {\n public:\n";
    for (const Operation& op : i.operations) {
      h << "  virtual " << (op.result.empty() ? "void" : valueType(op.result)) << " "
        << id(op.name, n) << "(";
      for (size_t k = 0; k < op.params.size(); ++k) {
        const Param& p = op.params[k];
        h << (k ? ", " : "")
          << (p.direction == Direction::In ? inType(p.type) : valueType(p.type) + "&") << " "
          << id(p.name);
      }
      h << ") = 0;\n";
    }
    h << "};\n\n";
  }

  // An option list as the registries keep it: [Key="value", ...] of the options that have a
  // value, empty when none has.
  static std::string options(std::initializer_list<std::pair<const char*, std::string>> list) {
    std::string text;
    for (const auto& [key, value] : list) {
      if (value.empty()) continue;
      text += (text.empty() ? "[" : ", ") + std::string(key) + "=\"" + value + "\"";
    }
    return text.empty() ? text : text + "]";
  }

  static std::string paramDesc(const Param& p) {
    return "{" + literal(p.name) + ", " + hex(p.flags) + ", " +
           literal(options({{"Namespace", p.ns}, {"ArrayItemName", p.items}})) + "}";
  }

  void writeDescriptors(std::ostringstream& c) {
    c << "namespace {\n";
    for (size_t k = 0; k < u.interfaces.size(); ++k) {
      const Interface& i = u.interfaces[k];
      for (size_t m = 0; m < i.operations.size(); ++m) {
        const Operation& op = i.operations[m];
        std::vector<const Param*> registered;
        for (const Param& p : op.params) {
          if (p.registered) registered.push_back(&p);
        }
        if (registered.empty()) continue;
        c << "constexpr services::ParamDesc entries" << k << "_" << m << "[] = {\n";
        for (const Param* p : registered)
          c << "    " << paramDesc(*p) << ",\n";
        c << "};\n";
      }
      if (i.operations.empty()) continue;
      c << "constexpr services::OperationDesc operations" << k << "[] = {\n";
      for (size_t m = 0; m < i.operations.size(); ++m) {
        const Operation& op = i.operations[m];
        bool anyParam = false;
        for (const Param& p : op.params)
          anyParam |= p.registered;
        c << "    {" << literal(op.name) << ", " << (op.methodInfo ? "true" : "false") << ", "
          << literal(options({{"ReturnName", op.returnName}})) << ", " << hex(op.returnFlags)
          << ", " << (anyParam ? "entries" + std::to_string(k) + "_" + std::to_string(m) : "{}")
          << ", " << (op.resultEntry ? "true" : "false") << ", " << paramDesc(op.resultParam)
          << "},\n";
      }
      c << "};\n";
    }
    if (!u.interfaces.empty()) {
      c << "constexpr services::InterfaceDesc interfaces[] = {\n";
      for (size_t k = 0; k < u.interfaces.size(); ++k) {
        const Interface& i = u.interfaces[k];
        c << "    {&typeinfo::" << id(i.name) << ", " << literal(i.ns) << ", "
          << literal(i.encoding) << ", " << (i.action ? "true" : "false") << ", "
          << literal(i.action.value_or("")) << ", " << (i.document ? "true" : "false") << ", "
          << (i.operations.empty() ? "{}" : "operations" + std::to_string(k)) << "},\n";
      }
      c << "};\n";
    }
    std::ostringstream types;
    size_t count = 0;
    for (const Block& b : u.blocks) {
      for (const std::string& name : b.types) {
        const Type& t = *u.find(name);
        const bool isClass = t.kind == Kind::Class || t.kind == Kind::Element;
        std::string items = "{}";
        std::vector<const Property*> withItems;
        for (const Property& p : t.props) {
          if (!p.items.empty()) withItems.push_back(&p);
        }
        if (!withItems.empty()) {
          items = "items" + std::to_string(count);
          c << "constexpr services::ItemNameDesc " << items << "[] = {";
          for (size_t k = 0; k < withItems.size(); ++k) {
            c << (k ? ", " : "") << "{" << literal(withItems[k]->name) << ", "
              << literal(options({{"ArrayItemName", withItems[k]->items}})) << "}";
          }
          c << "};\n";
        }
        types << "    {&typeinfo::" << id(t.name)
              << ", services::TypeRegistration::" << (isClass ? "XSClass" : "XSInfo") << ", "
              << literal(t.ns) << ", " << literal(t.name) << ", "
              << literal(t.xml == t.name ? "" : t.xml) << ", " << items << "},\n";
        ++count;
      }
    }
    if (count) c << "constexpr services::TypeDesc types[] = {\n" << types.str() << "};\n";
    std::ostringstream blocks;
    size_t first = 0, named = 0;
    for (const Block& b : u.blocks) {
      if (!b.name.empty()) {
        blocks << "    {" << literal(b.name) << ", " << first << ", " << b.types.size() << "},\n";
        ++named;
      }
      first += b.types.size();
    }
    if (named) c << "constexpr services::BlockDesc blocks[] = {\n" << blocks.str() << "};\n";
    c << "}  // namespace\n\n"
      << "constinit const services::UnitDescriptor unitDescriptor{" << literal(u.name) << ", "
      << (u.interfaces.empty() ? "{}" : "interfaces") << ", " << (count ? "types" : "{}") << ", "
      << (named ? "blocks" : "{}") << "};\n";
    size_t index = 0;
    for (const Block& b : u.blocks) {
      if (b.name.empty()) continue;
      c << "\nvoid " << b.name << "(TRemotableTypeRegistry& registry) {\n"
        << "  services::RegisterBlock(unitDescriptor, blocks[" << index++ << "], registry);\n}\n";
    }
  }

  const Unit& u;
  const std::string ns;
};

bool writeIfChanged(const std::filesystem::path& path, const std::string& content,
                    std::string& error) {
  {
    std::ifstream in(path, std::ios::binary);
    if (in) {
      std::ostringstream old;
      old << in.rdbuf();
      if (old.str() == content) return true;
    }
  }
  std::ofstream out(path, std::ios::binary);
  out << content;
  if (!out) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace

bool WriteUnit(const Unit& unit, const std::string& dir, size_t typeSources, std::string& error) {
  std::filesystem::create_directories(dir);
  Writer w(unit);
  const std::string base = (std::filesystem::path(dir) / unit.name).string();
  if (!writeIfChanged(base + ".h", w.header(), error) ||
      !writeIfChanged(base + ".cpp", w.source(typeSources == 0), error))
    return false;
  size_t first = 0;
  const std::vector<size_t> ends = w.slices(typeSources);
  for (size_t i = 0; i < ends.size(); ++i) {
    if (!writeIfChanged(base + "_" + std::to_string(i + 1) + ".cpp", w.typeSource(first, ends[i]),
                        error))
      return false;
    first = ends[i];
  }
  return true;
}

}  // namespace contractgen
