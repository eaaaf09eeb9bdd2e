/*
 * Keeps registered types in one list, in registration order, and answers look-ups from type to XML
 * name and back. A hash table keyed by TypeInfo address holds the first and last entry of a type,
 * and m_nextOfType links the entries in between. The maps from XML name are filled only when a
 * look-up by name needs them. The helpers chainOf, growChains, addEntry and indexXmlNames take no
 * lock: outside the constructor, their callers hold m_lock.
 */
#include "soap/RemotableTypeRegistry.h"

#include "soap/Journal.h"
#include "soap/Namespaces.h"

#include "rtl/PrefaultPages.h"

#include <cstdint>
#include <utility>

using soap::RemotableTypeEntry;
using soap::TypeInfo;

namespace {
// The zero character marks the border between the parts; without it "a" + "bc" and "ab" + "c"
// would give the same key.
QString xmlKey(const QString& uri, const QString& name) {
  QString key;
  key.reserve(uri.size() + 1 + name.size());  // one allocation, not two
  return key.append(uri).append(QChar(0)).append(name);
}
// Ends a chain in m_nextOfType; no entry can have this index.
constexpr size_t kNone = size_t(-1);
}  // namespace

TRemotableTypeRegistry::TRemotableTypeRegistry(soap::Journal* journal) : m_journal(journal) {
  // Room for 64 types makes 128 slots, so the built-in types go in without a regrow. It also means
  // that chainOf finds a table that is not empty, which its mask needs.
  growChains(64);
  // The class library's own XML Schema types exist before any contract registers.
  const QString xsd = QString::fromLatin1(soap::kXmlSchemaNamespace);
  for (const TypeInfo* scalar : soap::BuiltInScalars()) {
    RemotableTypeEntry e;
    e.type = scalar;
    e.uri = xsd;
    // An ASCII name comes back as a string over the text store's own memory, so the store has to
    // live as long as the entry's name is used.
    e.name = m_texts.FromUtf8(scalar->name);
    addEntry(std::move(e));
  }
  m_builtIns = int(m_entries.size());
}

// Linear probing from the hashed address; returns the slot of the type, or the empty slot where it
// would go. The mask needs a power of two as table size, and the loop ends only because growChains
// keeps at least half of the slots empty.
const TRemotableTypeRegistry::TypeChain& TRemotableTypeRegistry::chainOf(
    const TypeInfo* type) const {
  const size_t mask = m_chains.size() - 1;
  size_t i = size_t((reinterpret_cast<uintptr_t>(type) >> 3) * 0x9E3779B97F4A7C15ull >> 32) & mask;
  while (m_chains[i].type && m_chains[i].type != type)
    i = (i + 1) & mask;
  return m_chains[i];
}

TRemotableTypeRegistry::TypeChain& TRemotableTypeRegistry::chainOf(const TypeInfo* type) {
  return const_cast<TypeChain&>(std::as_const(*this).chainOf(type));
}

// Doubles the table until it has two slots per type: 64 types fit in 128 slots, the 65th needs 130
// and so makes it 256. The slots found before a growth are no longer valid after it.
void TRemotableTypeRegistry::growChains(size_t types) {
  size_t size = m_chains.empty() ? 64 : m_chains.size();
  while (size < 2 * types)
    size *= 2;
  if (size == m_chains.size()) return;
  std::vector<TypeChain> old;
  old.reserve(size);
  rtl::PrefaultPages(old.data(), size * sizeof(TypeChain));
  old.resize(size);
  old.swap(m_chains);
  // The swap left the old slots in this vector. They are placed anew because the larger mask
  // changes where a type belongs.
  for (const TypeChain& c : old)
    if (c.type) chainOf(c.type) = c;
}

// Returns false, and adds nothing, if the type already has an entry under this name, whatever its
// URI. Another name for the same type becomes a further entry at the end of its chain.
bool TRemotableTypeRegistry::addEntry(RemotableTypeEntry entry) {
  const size_t index = m_entries.size();
  // Has to come before chainOf, since growing replaces the table that the reference below points
  // into.
  growChains(m_chainCount + 1);
  TypeChain& chain = chainOf(entry.type);
  if (!chain.type) {
    chain = {entry.type, index, index};
    ++m_chainCount;
  } else {
    for (size_t i = chain.first; i != kNone; i = m_nextOfType[i]) {
      if (m_entries[i].name == entry.name) return false;  // same type under the same name
    }
    m_nextOfType[chain.last] = index;
    chain.last = index;
  }
  m_entries.push_back(std::move(entry));
  // Kept in step with m_entries: both vectors use the same index.
  m_nextOfType.push_back(kNone);
  return true;
}

// Indexes just the entries added since the last look-up, with m_xmlIndexed as the count already
// done. Classes and other types go to separate maps, so one XML name can stand for one of each.
void TRemotableTypeRegistry::indexXmlNames() const {
  for (; m_xmlIndexed < m_entries.size(); ++m_xmlIndexed) {
    const RemotableTypeEntry& e = m_entries[m_xmlIndexed];
    QHash<QString, size_t>& byXml = e.isClass ? m_classByXml : m_infoByXml;
    const QString key = xmlKey(e.uri, e.XmlName());
    if (!byXml.contains(key)) byXml.insert(key, m_xmlIndexed);  // first registered wins
  }
}

void TRemotableTypeRegistry::RegisterXSClass(const TypeInfo& cls, const QString& uri,
                                             const QString& name, const QString& externalName,
                                             bool isScalar, soap::MultiRefOption multiRef) {
  std::lock_guard guard(m_lock);
  RemotableTypeEntry e;
  e.type = &cls;
  e.isClass = true;
  e.uri = uri;
  e.name = name.isEmpty() ? m_texts.FromUtf8(cls.name) : name;
  e.externalName = externalName;
  e.isScalar = isScalar;
  e.multiRef = multiRef;
  const bool changed = addEntry(std::move(e));
  // Ignored calls are recorded too. The arguments are logged as passed, so an empty name appears
  // as "" although the entry took the type's own name.
  if (m_journal) {
    m_journal->Record(
        "RegisterXSClass",
        {soap::TypeArg(cls), soap::QuoteArg(uri), soap::QuoteArg(name),
         soap::QuoteArg(externalName), soap::BoolArg(isScalar), soap::MultiRefOptionName(multiRef)},
        changed);
  }
}

void TRemotableTypeRegistry::RegisterXSInfo(const TypeInfo& info, const QString& uri,
                                            const QString& name, const QString& externalName) {
  std::lock_guard guard(m_lock);
  RemotableTypeEntry e;
  e.type = &info;
  e.uri = uri;
  e.name = name.isEmpty() ? m_texts.FromUtf8(info.name) : name;
  e.externalName = externalName;
  const bool changed = addEntry(std::move(e));
  if (m_journal) {
    m_journal->Record("RegisterXSInfo",
                      {soap::TypeArg(info), soap::QuoteArg(uri), soap::QuoteArg(name),
                       soap::QuoteArg(externalName)},
                      changed);
  }
}

void TRemotableTypeRegistry::RegisterExternalPropName(const TypeInfo& info,
                                                      const QString& internalName,
                                                      const QString& externalText) {
  std::lock_guard guard(m_lock);
  bool changed = false;
  // Properties go to the type's first entry, the one GetExternalPropName reads. A type without an
  // entry is not added here, so the type has to be registered first.
  if (const TypeChain& chain = chainOf(&info); chain.type) {
    m_entries[chain.first].properties.push_back({internalName, externalText});
    changed = true;
  }
  if (m_journal) {
    m_journal->Record(
        "RegisterExternalPropName",
        {soap::TypeArg(info), soap::QuoteArg(internalName), soap::QuoteArg(externalText)}, changed);
  }
}

// Makes room for this many more entries, counting each as a new type, so that the registrations
// that follow need not move the lists or rebuild the table.
void TRemotableTypeRegistry::Reserve(size_t more) {
  std::lock_guard guard(m_lock);
  const size_t n = m_entries.size() + more;
  // The room is filled by the registrations that follow: mapped in now, in one go.
  const auto prefaultRest = [](auto& v) {
    rtl::PrefaultPages(v.data() + v.size(), (v.capacity() - v.size()) * sizeof(v[0]));
  };
  m_entries.reserve(n);
  prefaultRest(m_entries);
  growChains(m_chainCount + more);
  m_nextOfType.reserve(n);
  prefaultRest(m_nextOfType);
}

const RemotableTypeEntry* TRemotableTypeRegistry::FirstEntry(const TypeInfo& info) const {
  std::lock_guard guard(m_lock);
  const TypeChain& chain = chainOf(&info);
  return chain.type ? &m_entries[chain.first] : nullptr;
}

// Only the type's first entry counts: if that one is not a class entry, the answer is false even
// when a later one is. On false, uri and name keep what they held.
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
  indexXmlNames();
  const auto it = m_classByXml.constFind(xmlKey(uri, name));
  return it == m_classByXml.cend() ? nullptr : m_entries[*it].type;
}

const TypeInfo* TRemotableTypeRegistry::XSDToTypeInfo(const QString& uri,
                                                      const QString& name) const {
  std::lock_guard guard(m_lock);
  indexXmlNames();
  const auto it = m_infoByXml.constFind(xmlKey(uri, name));
  return it == m_infoByXml.cend() ? nullptr : m_entries[*it].type;
}

QString TRemotableTypeRegistry::GetExternalPropName(const TypeInfo& info,
                                                    const QString& internalName) const {
  const RemotableTypeEntry* e = FirstEntry(info);
  if (!e) return {};
  std::lock_guard guard(m_lock);
  // Names are compared with case, and of two properties with the same name the earlier one
  // answers.
  for (const soap::PropertyEntry& p : e->properties) {
    if (p.name == internalName) return p.externalText;
  }
  return {};
}
