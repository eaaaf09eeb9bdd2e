/*
 * Fills in the XML names and namespaces a contract unit leaves out, then tests its types,
 * registration order and interfaces. CheckUnit makes several passes over the same Unit and looks
 * names up through Unit::find. A failed test adds a message and lets later ones run, so one call
 * can report many problems. It belongs between reading and writing, because the writer takes the
 * filled-in names and the resolvable references for granted.
 */
#include "Definitions.h"

#include <set>

namespace contractgen {

namespace {

std::string where(const Location& at) {
  return at.file + ":" + std::to_string(at.line) + ": ";
}

bool isClassLike(const Type* t) {
  return t && (t->kind == Kind::Class || t->kind == Kind::Element);
}

}  // namespace

bool CheckUnit(Unit& unit, std::vector<std::string>& errors) {
  auto fail = [&](const Location& at, const std::string& message) {
    errors.push_back(where(at) + message);
  };
  auto known = [&](const std::string& type) { return IsScalar(type) || unit.find(type); };

  // XML names and namespaces that default: a type's own name; an element class takes its type
  // class's XML name and namespace.
  for (Type& t : unit.types) {
    if (t.kind == Kind::Element) {
      const Type* base = unit.find(t.base);
      if (!isClassLike(base)) {
        fail(t.at, "element " + t.name + ": base " + t.base + " is no class");
        continue;
      }
      // The base may be a class further down that this loop has not reached yet, so its plain name
      // stands in for an XML name still empty.
      if (t.xml.empty()) t.xml = base->xml.empty() ? base->name : base->xml;
      if (t.ns.empty()) t.ns = base->ns;
    }
    if (t.xml.empty()) t.xml = t.name;
  }

  for (const Type& t : unit.types) {
    switch (t.kind) {
      case Kind::Class:
        if (!t.base.empty() && !isClassLike(unit.find(t.base))) {
          fail(t.at, t.name + ": base " + t.base + " is no class of the unit");
        }
        for (size_t k = 0; k < t.props.size(); ++k) {
          const Property& p = t.props[k];
          for (size_t j = 0; j < k; ++j) {
            if (t.props[j].name == p.name) fail(p.at, "property " + p.name + " twice");
          }
          const Type* pt = unit.find(p.type);
          if (!known(p.type)) fail(p.at, "unknown type " + p.type);
          // pt is null for a scalar, so items= on a string property is reported too.
          if (!p.items.empty() && !(pt && pt->kind == Kind::Array)) {
            fail(p.at, "items= on a property that is no array");
          }
        }
        break;
      case Kind::Element:
        break;
      case Kind::Array:
        if (!known(t.element)) fail(t.at, "unknown element type " + t.element);
        if (t.element == "xmlDocument") fail(t.at, "no arrays of XML documents");
        break;
      case Kind::Named:
        // The writer derives the generated class from QString, which fits no other scalar.
        if (t.element != "string") fail(t.at, "named types are strings");
        break;
      case Kind::Enum:
        if (t.values.empty()) fail(t.at, "enum " + t.name + " has no value");
        // Values a, b, a make a set of two against a list of three.
        if (std::set<std::string>(t.values.begin(), t.values.end()).size() != t.values.size()) {
          fail(t.at, "enum " + t.name + " repeats a value");
        }
        // The generated enum is stored in a uint8_t, which numbers 0 to 255.
        if (t.values.size() > 256) fail(t.at, "enum " + t.name + " has over 256 values");
        break;
      case Kind::Scalar:
        break;
    }
  }

  // Base classes must not form a cycle.
  for (const Type& t : unit.types) {
    std::set<std::string> seen;
    // The walk ends at an empty or unknown base. If A is based on B and B on A, the walk from A
    // inserts A and B, then fails on A; B gets its own message.
    for (const Type* c = &t; c && !c->base.empty(); c = unit.find(c->base)) {
      if (!seen.insert(c->name).second) {
        fail(t.at, t.name + ": base classes form a cycle");
        break;
      }
    }
  }

  // Registration order: every type exactly once, a type class before its element class.
  std::map<std::string, size_t> position;
  size_t n = 0;
  for (const Block& b : unit.blocks) {
    for (const std::string& name : b.types) {
      const Type* t = unit.find(name);
      // The writer dereferences the lookup of a registered name without a test, so an unknown one
      // must be caught here.
      if (!t) {
        errors.push_back("register: unknown type " + name);
        continue;
      }
      if (!position.emplace(name, n++).second) errors.push_back("registered twice: " + name);
    }
  }
  for (const Type& t : unit.types) {
    const auto it = position.find(t.name);
    if (it == position.end()) {
      fail(t.at, t.name + " is never registered");
      continue;
    }
    if (t.kind == Kind::Element) {
      const auto base = position.find(t.base);
      if (base != position.end() && base->second > it->second) {
        fail(t.at, t.name + " is registered before its type class " + t.base);
      }
    }
  }

  std::set<std::string> interfaces;
  for (const Interface& i : unit.interfaces) {
    if (!interfaces.insert(i.name).second) fail(i.at, "interface " + i.name + " twice");
    // Types and interfaces share the generated typeinfo namespace, where equal names would clash.
    if (unit.find(i.name)) fail(i.at, i.name + " is also a type");
    std::set<std::string> ops;
    for (const Operation& op : i.operations) {
      if (!ops.insert(op.name).second) fail(op.at, "operation " + op.name + " twice");
      if (!op.result.empty() && !known(op.result)) fail(op.at, "unknown type " + op.result);
      std::set<std::string> params;
      for (const Param& p : op.params) {
        if (!known(p.type)) fail(p.at, "unknown type " + p.type);
        if (!params.insert(p.name).second) fail(p.at, "parameter " + p.name + " twice");
      }
    }
  }
  // Messages already in the list on entry also make the result false.
  return errors.empty();
}

}  // namespace contractgen
