#include "soap/RemotableTypeRegistry.h"

#include "soap/Journal.h"
#include "soap/Namespaces.h"

using soap::RemotableTypeEntry;
using soap::TypeInfo;

namespace {
QString xmlKey(const QString& uri, const QString& name) {
  QString key;
  key.reserve(uri.size() + 1 + name.size());  // one allocation per registration, not two
  return key.append(uri).append(QChar(0)).append(name);
}
QString typeName(const TypeInfo& info) {
  return QString::fromUtf8(info.name.data(), qsizetype(info.name.size()));
}
}  // namespace

TRemotableTypeRegistry::TRemotableTypeRegistry(soap::Journal* journal) : m_journal(journal) {
  // The class library's own XML Schema types exist before any contract registers.
  const QString xsd = QString::fromLatin1(soap::kXmlSchemaNamespace);
  for (const TypeInfo* scalar : soap::BuiltInScalars()) {
    RemotableTypeEntry e;
    e.type = scalar;
    e.uri = xsd;
    e.name = typeName(*scalar);
    addEntry(std::move(e));
  }
  m_builtIns = int(m_entries.size());
}

bool TRemotableTypeRegistry::addEntry(RemotableTypeEntry entry) {
  std::vector<size_t>& ofType = m_byType[entry.type];
  for (size_t i : ofType) {
    if (m_entries[i].name == entry.name) return false;  // same type under the same name
  }
  const size_t index = m_entries.size();
  ofType.push_back(index);
  QHash<QString, size_t>& byXml = entry.isClass ? m_classByXml : m_infoByXml;
  const QString key = xmlKey(entry.uri, entry.XmlName());
  if (!byXml.contains(key)) byXml.insert(key, index);  // first registered wins
  m_entries.push_back(std::move(entry));
  return true;
}

void TRemotableTypeRegistry::RegisterXSClass(const TypeInfo& cls, const QString& uri,
                                             const QString& name, const QString& externalName,
                                             bool isScalar, soap::MultiRefOption multiRef) {
  std::lock_guard guard(m_lock);
  RemotableTypeEntry e;
  e.type = &cls;
  e.isClass = true;
  e.uri = uri;
  e.name = name.isEmpty() ? typeName(cls) : name;
  e.externalName = externalName;
  e.isScalar = isScalar;
  e.multiRef = multiRef;
  const bool changed = addEntry(std::move(e));
  if (m_journal) {
    m_journal->Record(
        "RegisterXSClass",
        {typeName(cls), soap::QuoteArg(uri), soap::QuoteArg(name), soap::QuoteArg(externalName),
         soap::BoolArg(isScalar), soap::MultiRefOptionName(multiRef)},
        changed);
  }
}

void TRemotableTypeRegistry::RegisterXSInfo(const TypeInfo& info, const QString& uri,
                                            const QString& name, const QString& externalName) {
  std::lock_guard guard(m_lock);
  RemotableTypeEntry e;
  e.type = &info;
  e.uri = uri;
  e.name = name.isEmpty() ? typeName(info) : name;
  e.externalName = externalName;
  const bool changed = addEntry(std::move(e));
  if (m_journal) {
    m_journal->Record(
        "RegisterXSInfo",
        {typeName(info), soap::QuoteArg(uri), soap::QuoteArg(name), soap::QuoteArg(externalName)},
        changed);
  }
}

void TRemotableTypeRegistry::RegisterExternalPropName(const TypeInfo& info,
                                                      const QString& internalName,
                                                      const QString& externalText) {
  std::lock_guard guard(m_lock);
  bool changed = false;
  const auto it = m_byType.find(&info);
  if (it != m_byType.end() && !it->second.empty()) {
    m_entries[it->second.front()].properties.push_back({internalName, externalText});
    changed = true;
  }
  if (m_journal) {
    m_journal->Record("RegisterExternalPropName",
                      {typeName(info), soap::QuoteArg(internalName), soap::QuoteArg(externalText)},
                      changed);
  }
}

void TRemotableTypeRegistry::Reserve(size_t more) {
  std::lock_guard guard(m_lock);
  const size_t n = m_entries.size() + more;
  m_entries.reserve(n);
  m_byType.reserve(n);
  m_classByXml.reserve(qsizetype(n));
  m_infoByXml.reserve(qsizetype(n));
}

const RemotableTypeEntry* TRemotableTypeRegistry::FirstEntry(const TypeInfo& info) const {
  std::lock_guard guard(m_lock);
  const auto it = m_byType.find(&info);
  if (it == m_byType.end() || it->second.empty()) return nullptr;
  return &m_entries[it->second.front()];
}

bool TRemotableTypeRegistry::ClassToURI(const TypeInfo& cls, QString& uri, QString& name) const {
  const RemotableTypeEntry* e = FirstEntry(cls);
  if (!e || !e->isClass) return false;
  uri = e->uri;
  name = e->XmlName();
  return true;
}

bool TRemotableTypeRegistry::TypeInfoToXSD(const TypeInfo& info, QString& uri,
                                           QString& name) const {
  const RemotableTypeEntry* e = FirstEntry(info);
  if (!e || e->isClass) return false;
  uri = e->uri;
  name = e->XmlName();
  return true;
}

const TypeInfo* TRemotableTypeRegistry::URIToClass(const QString& uri, const QString& name) const {
  std::lock_guard guard(m_lock);
  const auto it = m_classByXml.constFind(xmlKey(uri, name));
  return it == m_classByXml.cend() ? nullptr : m_entries[*it].type;
}

const TypeInfo* TRemotableTypeRegistry::XSDToTypeInfo(const QString& uri,
                                                      const QString& name) const {
  std::lock_guard guard(m_lock);
  const auto it = m_infoByXml.constFind(xmlKey(uri, name));
  return it == m_infoByXml.cend() ? nullptr : m_entries[*it].type;
}

QString TRemotableTypeRegistry::GetExternalPropName(const TypeInfo& info,
                                                    const QString& internalName) const {
  const RemotableTypeEntry* e = FirstEntry(info);
  if (!e) return {};
  std::lock_guard guard(m_lock);
  for (const soap::PropertyEntry& p : e->properties) {
    if (p.name == internalName) return p.externalText;
  }
  return {};
}
