#pragma once

#include "services/Registration.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QStringList>

#include <map>
#include <memory>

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

// How many calls of each kind ("RegisterXSClass", ...) a journal holds.
inline QMap<QString, int> countByKind(const QStringList& calls) {
  QMap<QString, int> counts;
  for (const QString& c : calls)
    ++counts[c.left(c.indexOf('('))];
  return counts;
}

// The type named by a registration call ("RegisterXSClass(Pessoa2, ..." -> "Pessoa2").
inline QString typeOf(const QString& call) {
  const qsizetype open = call.indexOf('(');
  return call.mid(open + 1, call.indexOf(',') - open - 1);
}

// Registries holding one unit alone, made once per unit: names are per unit, so a unit's
// look-ups are tested without the others that share its XML names.
inline const soap::Registries& UnitAlone(const services::UnitDescriptor& unit) {
  static std::map<const services::UnitDescriptor*, std::unique_ptr<soap::Registries>> made;
  auto& r = made[&unit];
  if (!r) {
    r = std::make_unique<soap::Registries>();
    services::InitializeUnit(unit, *r);
  }
  return *r;
}
