#pragma once

#include "services/Registration.h"

#include <gtest/gtest.h>

#include <QStringList>

// The calls one unit makes on fresh registries, each checked to have changed something and to
// be journalled under the unit's name.
inline QStringList UnitCalls(const services::UnitDescriptor& unit) {
  soap::Registries r;
  services::InitializeUnit(unit, r);
  QStringList calls;
  for (const auto& e : r.journal.Entries()) {
    EXPECT_TRUE(e.changed) << e.Text().toStdString();
    EXPECT_EQ(e.unit.toStdString(), std::string(unit.name));
    calls << e.Call();
  }
  return calls;
}
