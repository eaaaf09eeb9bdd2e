#pragma once

#include "soap/Flags.h"
#include "soap/RemotableTypeRegistry.h"
#include "soap/TypeInfo.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>

#include <initializer_list>
#include <map>
#include <span>

inline QString TypeName(const soap::TypeInfo& t) {
  return QString::fromUtf8(t.name.data(), qsizetype(t.name.size()));
}

// One row of a contract's property table, written as the tables write it: the property and its
// type ("text", "Integer, nillable", "Pessoa2", an array with its item type and item name).
struct PropertyRow {
  const char* name;
  const char* type;
};

// Checks a type class's properties against its table: names in table order, types, flag words
// (every property optional; text, arrays and classes nillable, other scalars only where the
// table says so) and, through the registry, the item name of every array property.
inline void ExpectPropertyTable(const soap::TypeInfo& cls, const TRemotableTypeRegistry& registry,
                                std::span<const PropertyRow> rows) {
  static const std::map<QString, const soap::TypeInfo*> scalars{
      {"text", &soap::XsString},       {"Integer", &soap::XsInt},     {"Int64", &soap::XsLong},
      {"Double", &soap::XsDouble},     {"Boolean", &soap::XsBoolean}, {"decimal", &soap::XsDecimal},
      {"date-time", &soap::XsDateTime}};
  // The two ways the tables write an array property with its item type and item name.
  static const QRegularExpression arrayOf(R"re(^(\w+) of (\w+), items "(\w+)"$)re");
  static const QRegularExpression arrayItems(R"re(^(\w+) \(items (\w+), element "(\w+)"\)$)re");
  ASSERT_EQ(cls.props.size(), rows.size()) << cls.name;
  size_t i = 0;
  for (const PropertyRow& row : rows) {
    const soap::PropInfo& p = cls.props[i++];
    SCOPED_TRACE(std::string(cls.name) + "." + row.name);
    EXPECT_EQ(p.name, row.name);
    QString type = QString::fromUtf8(row.type);
    const bool nillableWord = type.endsWith(", nillable");
    if (nillableWord) type.chop(int(sizeof(", nillable")) - 1);
    bool nillable = nillableWord;
    ASSERT_NE(p.type, nullptr);
    const QString actual = TypeName(*p.type);
    auto m = arrayOf.match(type);
    if (!m.hasMatch()) m = arrayItems.match(type);
    if (m.hasMatch()) {
      EXPECT_EQ(actual, m.captured(1));
      EXPECT_EQ(p.type->kind, soap::TypeKind::Array);
      ASSERT_NE(p.type->element, nullptr);
      EXPECT_EQ(TypeName(*p.type->element), m.captured(2) == "text"      ? "string"
                                            : m.captured(2) == "Integer" ? "int"
                                                                         : m.captured(2));
      EXPECT_EQ(registry.GetExternalPropName(cls, row.name),
                "[ArrayItemName=\"" + m.captured(3) + "\"]");
      nillable = true;
    } else if (const auto s = scalars.find(type); s != scalars.end()) {
      EXPECT_EQ(p.type, s->second);
      nillable |= type == "text";
      EXPECT_TRUE(registry.GetExternalPropName(cls, row.name).isEmpty());
    } else {
      EXPECT_EQ(actual, type);
      ASSERT_TRUE(p.type->kind == soap::TypeKind::Class ||
                  p.type->kind == soap::TypeKind::Enumeration);
      nillable |= p.type->kind == soap::TypeKind::Class;
    }
    EXPECT_TRUE(p.hasFlagWord);
    EXPECT_EQ(p.flags, soap::flagOptional | (nillable ? soap::flagNillable : 0u));
  }
}

inline void ExpectPropertyTable(const soap::TypeInfo& cls, const TRemotableTypeRegistry& registry,
                                std::initializer_list<PropertyRow> rows) {
  ExpectPropertyTable(cls, registry, std::span<const PropertyRow>(rows.begin(), rows.size()));
}

// Checks a class's properties against rows in the contract notation with explicit flags: the
// notation's scalar or the type's name, the flag bracket (none: no flag word) and an array's
// item name ("string [on]", "dateTime", "ArrayOfstring [on], items \"string\"").
inline void ExpectNotatedProperties(const soap::TypeInfo& cls,
                                    const TRemotableTypeRegistry& registry,
                                    std::initializer_list<PropertyRow> rows) {
  static const QRegularExpression notation(R"re(^(\w+)(?: \[(\w*)\])?(?:, items "(\w+)")?$)re");
  ASSERT_EQ(cls.props.size(), rows.size()) << cls.name;
  size_t i = 0;
  for (const PropertyRow& row : rows) {
    const soap::PropInfo& p = cls.props[i++];
    SCOPED_TRACE(std::string(cls.name) + "." + row.name);
    const auto m = notation.match(QString::fromUtf8(row.type));
    ASSERT_TRUE(m.hasMatch()) << row.type;
    EXPECT_EQ(p.name, row.name);
    ASSERT_NE(p.type, nullptr);
    EXPECT_EQ(TypeName(*p.type), m.captured(1));
    uint32_t flags = 0;
    ASSERT_TRUE(soap::FlagsFromLetters(m.captured(2).toStdString(), flags));
    EXPECT_EQ(p.hasFlagWord, m.capturedStart(2) >= 0);
    EXPECT_EQ(p.flags, flags);
    EXPECT_EQ(registry.GetExternalPropName(cls, row.name),
              m.captured(3).isEmpty() ? QString() : "[ArrayItemName=\"" + m.captured(3) + "\"]");
  }
}

// The objects a class frees as its own: decimals, date-times and contract-class properties.
inline int ObjectPropertyCount(const soap::TypeInfo& cls) {
  int n = 0;
  for (const soap::PropInfo& p : cls.props)
    n += p.type == &soap::XsDecimal || p.type == &soap::XsDateTime ||
         p.type->kind == soap::TypeKind::Class;
  return n;
}
