#pragma once

#include "soap/Flags.h"
#include "soap/TextStore.h"
#include "soap/TypeInfo.h"

#include <QHash>
#include <QString>

#include <mutex>
#include <vector>

namespace soap {
class Journal;

struct PropertyEntry {
  QString name;
  QString externalText;  // [ArrayItemName="fields"]
};

struct RemotableTypeEntry {
  const TypeInfo* type = nullptr;
  bool isClass = false;  // RegisterXSClass; otherwise RegisterXSInfo or built in
  QString uri;
  QString name;
  QString externalName;
  bool isScalar = false;
  MultiRefOption multiRef = MultiRefOption::Default;
  std::vector<PropertyEntry> properties;

  const QString& XmlName() const { return externalName.isEmpty() ? name : externalName; }
};
}  // namespace soap

// Classes, arrays and enumerations with their XML names. Resolution answers from the first
// registered entry in every direction. Each operation holds the registry's lock. The index by
// XML name is brought up to date by the first look-up after registrations, not by each one.
class TRemotableTypeRegistry {
 public:
  explicit TRemotableTypeRegistry(soap::Journal* journal = nullptr);

  // An empty name stands for the type's own name.
  void RegisterXSClass(const soap::TypeInfo& cls, const QString& uri, const QString& name = {},
                       const QString& externalName = {}, bool isScalar = false,
                       soap::MultiRefOption multiRef = soap::MultiRefOption::Default);
  void RegisterXSInfo(const soap::TypeInfo& info, const QString& uri, const QString& name = {},
                      const QString& externalName = {});
  // Appends to the type's first entry; ignored while the type has none.
  void RegisterExternalPropName(const soap::TypeInfo& info, const QString& internalName,
                                const QString& externalText);

  // Class -> namespace and XML name of its first entry.
  bool ClassToURI(const soap::TypeInfo& cls, QString& uri, QString& name) const;
  // Namespace and XML name -> the first registered class, or none.
  const soap::TypeInfo* URIToClass(const QString& uri, const QString& name) const;
  // Array, enumeration, named or built-in type -> namespace and XML name of its first entry.
  bool TypeInfoToXSD(const soap::TypeInfo& info, QString& uri, QString& name) const;
  // Namespace and XML name -> the first registered array, enumeration or built-in type.
  const soap::TypeInfo* XSDToTypeInfo(const QString& uri, const QString& name) const;
  // External text of a property's first entry; empty when none is registered.
  QString GetExternalPropName(const soap::TypeInfo& info, const QString& internalName) const;

  // Room for `more` entries beyond those held now, so a unit list registers without growing.
  void Reserve(size_t more);

  const soap::RemotableTypeEntry* FirstEntry(const soap::TypeInfo& info) const;
  const std::vector<soap::RemotableTypeEntry>& Entries() const { return m_entries; }
  int BuiltInCount() const { return m_builtIns; }
  // Where the registrations' texts can be kept for the registry's lifetime.
  soap::TextStore& Texts() { return m_texts; }

 private:
  bool addEntry(soap::RemotableTypeEntry entry);
  void indexXmlNames() const;

  soap::Journal* m_journal;
  mutable std::mutex m_lock;
  soap::TextStore m_texts;
  std::vector<soap::RemotableTypeEntry> m_entries;
  // A type's first and last entries, in a table open-addressed by the type's address: no
  // allocation per type.
  struct TypeChain {
    const soap::TypeInfo* type = nullptr;
    size_t first = 0, last = 0;
  };
  // The type's slot; one without a type when the type has no entry.
  const TypeChain& chainOf(const soap::TypeInfo* type) const;
  TypeChain& chainOf(const soap::TypeInfo* type);
  void growChains(size_t types);
  std::vector<TypeChain> m_chains;  // a power of two long, at most half full
  size_t m_chainCount = 0;
  std::vector<size_t> m_nextOfType;             // per entry: the next entry of its type, or none
  mutable QHash<QString, size_t> m_classByXml;  // "uri\0name" -> first class entry
  mutable QHash<QString, size_t> m_infoByXml;   // "uri\0name" -> first non-class entry
  mutable size_t m_xmlIndexed = 0;              // entries in the two indexes so far
  int m_builtIns = 0;
};
