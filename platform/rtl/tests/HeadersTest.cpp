#include "rtl/ClassRegistry.h"
#include "rtl/Currency.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"
#include "rtl/FormatSettings.h"
#include "rtl/StringList.h"
#include "rtl/Variant.h"

#include <gtest/gtest.h>

namespace {
struct Base {
  virtual ~Base() = default;
};
struct Derived : Base {};
}  // namespace

TEST(RtlHeaders, Compile) {
  ClassRegistry<Base> registry;
  registry.RegisterClass("Derived", [] { return std::make_unique<Derived>(); })
      .Publish("Run", [](Base&) {});
  EXPECT_NE(registry.Create("derived"), nullptr);
}
