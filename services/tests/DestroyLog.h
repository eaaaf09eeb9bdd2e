#pragma once

#include "soap/Remotable.h"

#include <vector>

// Records the addresses of remotable objects as their base destructor runs.
class DestroyLog {
 public:
  DestroyLog() {
    previous = soap::SetDestroyHook([this](const TRemotable* r) { order.push_back(r); });
  }
  ~DestroyLog() { soap::SetDestroyHook(previous); }
  std::vector<const void*> order;

 private:
  soap::DestroyHook previous;
};
