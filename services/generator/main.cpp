// contract-gen: expands a contract unit's definition files into its C++ classes and the
// descriptors that the registration driver runs.
//   contract-gen [--type-sources N] <output dir> <definition file>...
#include "Definitions.h"

#include <cstring>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  size_t typeSources = 0;
  int first = 1;
  if (argc > 2 && std::strcmp(argv[1], "--type-sources") == 0) {
    typeSources = std::stoul(argv[2]);
    first = 3;
  }
  if (argc - first < 2) {
    std::cerr << "usage: contract-gen [--type-sources N] <output dir> <definition file>...\n";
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
