// contract-gen: expands a contract unit's definition files into its C++ classes and the
// descriptors that the registration driver runs.
//   contract-gen <output dir> <definition file>...
#include "Definitions.h"

#include <iostream>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: contract-gen <output dir> <definition file>...\n";
    return 2;
  }
  std::vector<std::string> files(argv + 2, argv + argc);
  contractgen::Unit unit;
  std::vector<std::string> errors;
  if (!contractgen::ReadDefinitions(files, unit, errors) || !contractgen::CheckUnit(unit, errors)) {
    for (const std::string& e : errors)
      std::cerr << e << "\n";
    return 1;
  }
  std::string error;
  if (!contractgen::WriteUnit(unit, argv[1], error)) {
    std::cerr << error << "\n";
    return 1;
  }
  return 0;
}
