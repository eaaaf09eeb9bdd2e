/*
 * Keeps what the registration calls say about interfaces, their operations and parameters, and
 * answers look-ups from it. RegisterInterface has to come first, since the other registration
 * calls only touch an entry that already exists. Each of these calls holds the lock from finding
 * the entry through to its journal record. Entries sit in vectors with tables of positions beside
 * them, so growth leaves the tables valid. Look-ups reach the entry through GetInterface, which
 * takes the lock itself, and have a fallback for what is not registered.
 */
#include "soap/InvokableClassRegistry.h"

#include <algorithm>

#include "soap/Journal.h"
#include "soap/OptionText.h"

using soap::InterfaceEntry;
using soap::MethodEntry;
using soap::ParamEntry;
using soap::TypeInfo;

namespace {
// The operation's declared name (the interface's own spelling) where the interface has it.
QString declaredName(const TypeInfo& intf, const QString& method) {
  for (const soap::MethodInfo& m : intf.methods) {
    const QString name = QString::fromUtf8(m.name.data(), qsizetype(m.name.size()));
    if (name.compare(method, Qt::CaseInsensitive) == 0) return name;
  }
  return method;
}
// Writes only on a difference and returns whether it wrote; the registration calls combine these
// results into the journal's changed flag.
template <class T>
bool assign(T& field, const T& value) {
  if (field == value) return false;
  field = value;
  return true;
}
}  // namespace

namespace soap {
const MethodEntry* InterfaceEntry::Method(const QString& name) const {
  const auto it = methodIndex.constFind(soap::TextStore::FoldedCopy(name));
  return it == methodIndex.cend() ? nullptr : &methods[*it];
}

// The key must be folded already, as InterfaceEntry::Param does, because the comparison is exact:
// "CardId" would miss the stored "cardid".
const ParamEntry* MethodEntry::Param(const QString& key) const {
  for (const ParamEntry& p : params)
    if (p.key == key) return &p;
  return nullptr;
}

const ParamEntry* InterfaceEntry::Param(const QString& method, const QString& param) const {
  const MethodEntry* m = Method(method);
  return m ? m->Param(soap::TextStore::FoldedCopy(param)) : nullptr;
}
}  // namespace soap

TInvokableClassRegistry::TInvokableClassRegistry(soap::Journal* journal) : m_journal(journal) {}

void TInvokableClassRegistry::Reserve(size_t more) {
  std::lock_guard guard(m_lock);
  m_entries.reserve(m_entries.size() + more);
  m_index.reserve(m_entries.size() + more);
}

// Keyed by the address of the type information, not its name. The caller must hold m_lock, which
// is not recursive, so code under the lock uses this and not GetInterface.
InterfaceEntry* TInvokableClassRegistry::find(const TypeInfo& intf) {
  const auto it = m_index.find(&intf);
  return it == m_index.end() ? nullptr : &m_entries[it->second];
}

const InterfaceEntry* TInvokableClassRegistry::find(const TypeInfo& intf) const {
  const auto it = m_index.find(&intf);
  return it == m_index.end() ? nullptr : &m_entries[it->second];
}

void TInvokableClassRegistry::RegisterInterface(const TypeInfo& intf, const QString& ns,
                                                const QString& wsdlEncoding,
                                                const QString& documentation,
                                                const QString& externalName) {
  std::lock_guard guard(m_lock);
  // The first registration wins: a repeat with another namespace leaves the entry as it is and is
  // recorded as unchanged.
  const bool changed = !find(intf);
  if (changed) {
    InterfaceEntry e;
    e.intf = &intf;
    e.ns = ns;
    e.hasNamespace = !ns.isEmpty();
    e.wsdlEncoding = wsdlEncoding;
    e.documentation = documentation;
    e.externalName = externalName;
    // The size before the push is the position the new entry will get, so this must stay ahead of
    // push_back.
    m_index.emplace(&intf, m_entries.size());
    m_entries.push_back(std::move(e));
  }
  if (m_journal) {
    m_journal->Record("RegisterInterface",
                      {soap::TypeArg(intf), soap::QuoteArg(ns), soap::QuoteArg(wsdlEncoding),
                       soap::QuoteArg(documentation), soap::QuoteArg(externalName)},
                      changed);
  }
}

void TInvokableClassRegistry::RegisterDefaultSOAPAction(const TypeInfo& intf,
                                                        const QString& action) {
  std::lock_guard guard(m_lock);
  bool changed = false;
  if (InterfaceEntry* e = find(intf)) {
    // Both are written, whichever of them changes.
    const bool actionChanged = assign(e->soapAction, action);
    // A first call with an empty action still counts as a change, because the flag goes from false
    // to true.
    changed = assign(e->hasDefaultSOAPAction, true) || actionChanged;
  }
  if (m_journal) {
    m_journal->Record("RegisterDefaultSOAPAction", {soap::TypeArg(intf), soap::QuoteArg(action)},
                      changed);
  }
}

void TInvokableClassRegistry::RegisterInvokeOptions(const TypeInfo& intf,
                                                    TIntfInvokeOption option) {
  std::lock_guard guard(m_lock);
  bool changed = false;
  if (InterfaceEntry* e = find(intf)) {
    // Options add up over calls: ioDocument (1), then ioLiteral (2), gives 3, and ioDefault (0)
    // changes nothing. The cast gives both arguments of assign the same type, as the | yields an
    // int.
    changed = assign(e->options, TIntfInvokeOptions(e->options | option));
  }
  if (m_journal) {
    m_journal->Record("RegisterInvokeOptions",
                      {soap::TypeArg(intf), soap::InvokeOptionName(option)}, changed);
  }
}

namespace {
// Finds or adds the operation. The caller must start `created` at false, as it is left alone when
// the entry exists. The reference points into e.methods and holds until the next operation is
// added.
MethodEntry& methodOf(InterfaceEntry& e, const QString& method, bool& created,
                      soap::TextStore& texts) {
  // An operation's parameters come one after another under its own spelling.
  if (!e.methods.empty() && e.methods.back().name == method) return e.methods.back();
  // Another spelling, such as "getcard" after "GetCard", leads to the same entry, which keeps the
  // first name.
  const QString key = texts.Folded(method);
  const auto it = e.methodIndex.constFind(key);
  if (it != e.methodIndex.cend()) return e.methods[*it];
  created = true;
  e.methodIndex.insert(key, e.methods.size());
  e.methods.push_back({});
  e.methods.back().name = method;
  return e.methods.back();
}
}  // namespace

void TInvokableClassRegistry::RegisterMethodInfo(const TypeInfo& intf, const QString& method,
                                                 const QString& externalName,
                                                 const QString& returnOptions, uint32_t flags) {
  std::lock_guard guard(m_lock);
  bool changed = false;
  if (InterfaceEntry* e = find(intf)) {
    MethodEntry& m = methodOf(*e, method, changed, m_texts);
    // All three values are replaced, so a later call with empty texts and flags 0 clears what an
    // earlier one set. |= evaluates its right side even when changed is already true, so no
    // assignment is skipped.
    changed |= assign(m.externalName, externalName);
    changed |= assign(m.returnOptions, returnOptions);
    changed |= assign(m.flags, flags);
  }
  if (m_journal) {
    m_journal->Record("RegisterMethodInfo",
                      {soap::TypeArg(intf), soap::QuoteArg(method), soap::QuoteArg(externalName),
                       soap::QuoteArg(returnOptions), soap::FlagsArg(flags)},
                      changed);
  }
}

void TInvokableClassRegistry::RegisterParamInfo(const TypeInfo& intf, const QString& method,
                                                const QString& param,
                                                const QString& externalParamName,
                                                const QString& options, uint32_t flags) {
  std::lock_guard guard(m_lock);
  bool changed = false;
  if (InterfaceEntry* e = find(intf)) {
    // Adds the operation when RegisterMethodInfo has not run for it; its external name is then
    // empty and look-ups use the declared name.
    MethodEntry& m = methodOf(*e, method, changed, m_texts);
    const QString key = m_texts.Folded(param);
    auto it = std::find_if(m.params.begin(), m.params.end(),
                           [&key](const ParamEntry& q) { return q.key == key; });
    if (it == m.params.end()) {
      // insert returns an iterator to the new element, valid even if the vector has grown.
      it = m.params.insert(m.params.end(), ParamEntry{param, key, {}, {}, 0});
      changed = true;
    }
    ParamEntry& p = *it;
    changed |= assign(p.externalName, externalParamName);
    changed |= assign(p.options, options);
    changed |= assign(p.flags, p.flags | flags);  // added to what earlier calls set
  }
  if (m_journal) {
    m_journal->Record(
        "RegisterParamInfo",
        {soap::TypeArg(intf), soap::QuoteArg(method), soap::QuoteArg(param),
         soap::QuoteArg(externalParamName), soap::QuoteArg(options), soap::FlagsArg(flags)},
        changed);
  }
}

const InterfaceEntry* TInvokableClassRegistry::GetInterface(const TypeInfo& intf) const {
  std::lock_guard guard(m_lock);
  return find(intf);
}

QString TInvokableClassRegistry::GetNamespace(const TypeInfo& intf) const {
  const InterfaceEntry* e = GetInterface(intf);
  return e ? e->ns : QString();
}

TIntfInvokeOptions TInvokableClassRegistry::GetInvokeOptions(const TypeInfo& intf) const {
  const InterfaceEntry* e = GetInterface(intf);
  return e ? e->options : TIntfInvokeOptions(ioDefault);
}

// Needs no entry, as the declared name comes from intf itself: "getcard" gives "GetCard" where the
// interface spells it so.
QString TInvokableClassRegistry::GetMethExternalName(const TypeInfo& intf,
                                                     const QString& method) const {
  const InterfaceEntry* e = GetInterface(intf);
  const MethodEntry* m = e ? e->Method(method) : nullptr;
  if (m && !m->externalName.isEmpty()) return m->externalName;
  return declaredName(intf, method);
}

QString TInvokableClassRegistry::GetSOAPAction(const TypeInfo& intf, const QString& method) const {
  const InterfaceEntry* e = GetInterface(intf);
  if (!e || !e->hasDefaultSOAPAction) return {};
  QString action = e->soapAction;
  // Works on a copy, so the stored action keeps its placeholder: "act/%operationName%" gives
  // "act/GetCard", or the external name if one is registered.
  action.replace(QStringLiteral("%operationName%"), GetMethExternalName(intf, method));
  return action;
}

QString TInvokableClassRegistry::GetParamExternalName(const TypeInfo& intf, const QString& method,
                                                      const QString& param) const {
  const InterfaceEntry* e = GetInterface(intf);
  const ParamEntry* p = e ? e->Param(method, param) : nullptr;
  return p && !p->externalName.isEmpty() ? p->externalName : param;
}

QString TInvokableClassRegistry::GetReturnName(const TypeInfo& intf, const QString& method) const {
  const InterfaceEntry* e = GetInterface(intf);
  const MethodEntry* m = e ? e->Method(method) : nullptr;
  const QString name =
      m ? soap::OptionValue(m->returnOptions, QStringLiteral("ReturnName")) : QString();
  // A missing operation, a missing ReturnName and an empty one all end here.
  return name.isEmpty() ? QStringLiteral("return") : name;
}
