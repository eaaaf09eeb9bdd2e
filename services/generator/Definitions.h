#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The model of one contract unit as its definition files state it (see services/README.md).
namespace contractgen {

struct Location {
  std::string file;
  int line = 0;
};

enum class Kind { Scalar, Class, Element, Array, Enum, Named };

struct Property {
  Location at;
  std::string name;
  std::string type;
  bool hasFlagWord = false;
  uint32_t flags = 0;
  std::string items;
};

struct Type {
  Location at;
  Kind kind = Kind::Class;
  std::string name;
  std::string xml;      // XML name; the name where none is given
  std::string ns;       // full URI
  std::string base;     // class, element: base class ("" = TRemotable)
  std::string element;  // array: element type; named: its scalar
  std::vector<Property> props;
  std::vector<std::string> values;  // enumeration
};

enum class Direction { In, InOut, Out };

struct Param {
  Location at;
  std::string name;
  std::string type;
  Direction direction = Direction::In;
  bool registered = false;  // has a RegisterParamInfo call
  uint32_t flags = 0;
  std::string ns;
  std::string items;
};

struct Operation {
  Location at;
  std::string name;
  std::string result;  // empty: a procedure
  bool methodInfo = false;
  std::string returnName;
  uint32_t returnFlags = 0;
  std::vector<Param> params;
  bool resultEntry = false;
  Param resultParam;  // flags, ns, items of the result entry
};

struct Interface {
  Location at;
  std::string name;
  std::string guid;
  std::string ns;
  std::string encoding;
  std::optional<std::string> action;
  bool document = false;
  std::vector<Operation> operations;
};

struct Block {
  std::string name;
  std::vector<std::string> types;
};

struct Unit {
  std::string name;
  std::vector<Interface> interfaces;
  std::vector<Type> types;  // definition order
  std::map<std::string, size_t> typeIndex;
  std::vector<Block> blocks;  // registration order, by block
  bool explicitOrder = false;

  const Type* find(const std::string& name) const {
    const auto it = typeIndex.find(name);
    return it == typeIndex.end() ? nullptr : &types[it->second];
  }
};

// Reads the files in order into one unit; false with messages "file:line: text" on error.
bool ReadDefinitions(const std::vector<std::string>& files, Unit& unit,
                     std::vector<std::string>& errors);
// Checks references, names and order; false with messages.
bool CheckUnit(Unit& unit, std::vector<std::string>& errors);
// Writes <dir>/<Unit>.h and <dir>/<Unit>.cpp; with typeSources > 0 the destructors and type
// information of the types go to <dir>/<Unit>_1.cpp ... <Unit>_<typeSources>.cpp instead, in
// contiguous slices of about equal size.
bool WriteUnit(const Unit& unit, const std::string& dir, size_t typeSources, std::string& error);

bool IsScalar(const std::string& type);

}  // namespace contractgen
