// contract-gen: expands a contract unit's definition files into its C++ classes and the
// descriptors that the registration driver runs.
//   contract-gen [--type-sources N] <output dir> <definition file>...
#include "Definitions.h"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace {

const char kUsage[] = "usage: contract-gen [--type-sources N] <output dir> <definition file>...\n";

// A count of type sources: digits only (0 keeps the classes in the main source).
bool readCount(const char* text, size_t& count) {
  if (*text == '\0' || std::strlen(text) > 9) return false;
  for (const char* c = text; *c; ++c)
    if (*c < '0' || *c > '9') return false;
  count = std::strtoul(text, nullptr, 10);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  size_t typeSources = 0;
  int first = 1;
  if (argc > 1 && std::strcmp(argv[1], "--type-sources") == 0) {
    if (argc < 3 || !readCount(argv[2], typeSources)) {
      std::cerr << "contract-gen: --type-sources takes a whole number, not '"
                << (argc < 3 ? "" : argv[2]) << "'\n"
                << kUsage;
      return 2;
    }
    first = 3;
  }
  if (argc - first < 2) {
    std::cerr << kUsage;
    return 2;
  }
  std::vector<std::string> files(argv + first + 1, argv + argc);
  contractgen::Unit unit;
  std::vector<std::string> errors;
  if (!contractgen::ReadDefinitions(files, unit, errors) || !contractgen::CheckUnit(unit, errors)) {
    for (const std::string& e : errors)
      std::cerr << e << "\n";
    return 1;
  }
  std::string error;
  if (!contractgen::WriteUnit(unit, argv[first], typeSources, error)) {
    std::cerr << error << "\n";
    return 1;
  }
  return 0;
}
