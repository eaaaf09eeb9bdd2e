#pragma once

#include <exception>
#include <utility>

#include "vcl/Classes.h"

namespace vcl {

// Hands the exception to the library's application object: EAbort is dropped, everything
// else reaches its exception handler. Never throws.
void handleException(TObject* sender, std::exception_ptr error) noexcept;

// Every user action runs through this: no exception crosses the Qt event loop.
template <class F>
void guarded(TObject* sender, F&& action) noexcept {
  try {
    std::forward<F>(action)();
  } catch (...) {
    handleException(sender, std::current_exception());
  }
}

// Calls a handler if one is set, under the guard.
inline void fire(const TNotifyEvent& event, TObject* sender) noexcept {
  if (event) guarded(sender, [&] { event(sender); });
}

// For the body of an extern "C" export: the same as guarded, with no sender.
template <class F>
void exportGuard(F&& body) noexcept {
  guarded(nullptr, std::forward<F>(body));
}

}  // namespace vcl
