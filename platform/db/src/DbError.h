#pragma once

#include <utility>

#include "rtl/Exceptions.h"
#include "zdb/Error.h"

namespace db::detail {

// Runs engine calls so that only EDatabaseError leaves this layer.
template <typename F>
decltype(auto) engine(F&& f) {
  try {
    return std::forward<F>(f)();
  } catch (const zdb::Error& e) {
    throw EDatabaseError(e.message(), e.statement());
  }
}

}  // namespace db::detail
