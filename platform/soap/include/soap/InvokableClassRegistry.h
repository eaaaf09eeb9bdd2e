#pragma once

#include "soap/Flags.h"
#include "soap/TextStore.h"
#include "soap/TypeInfo.h"

#include <QHash>
#include <QString>

#include <mutex>
#include <unordered_map>
#include <vector>

namespace soap {
class Journal;

struct ParamEntry {
  QString name;  // as first mentioned
  QString key;   // case-folded name
  QString externalName;
  QString options;
  uint32_t flags = 0;
};

struct MethodEntry {
  QString name;  // as first mentioned
  QString externalName;
  QString returnOptions;
  uint32_t flags = 0;
  std::vector<ParamEntry> params;  // an operation has a few: looked up in order, by key

  const ParamEntry* Param(const QString& key) const;
};

struct InterfaceEntry {
  const TypeInfo* intf = nullptr;
  QString ns;
  QString wsdlEncoding;
  QString documentation;
  QString externalName;
  QString soapAction;
  bool hasNamespace = false;
  bool hasDefaultSOAPAction = false;
  TIntfInvokeOptions options = ioDefault;
  std::vector<MethodEntry> methods;
  QHash<QString, size_t> methodIndex;  // case-folded name

  const MethodEntry* Method(const QString& name) const;
  const ParamEntry* Param(const QString& method, const QString& param) const;
};
}  // namespace soap

// Interfaces, their operations and parameters. Calls for an interface without an entry are
// ignored; operation and parameter names are compared without regard to case.
class TInvokableClassRegistry {
 public:
  explicit TInvokableClassRegistry(soap::Journal* journal = nullptr);

  void RegisterInterface(const soap::TypeInfo& intf, const QString& ns = {},
                         const QString& wsdlEncoding = {}, const QString& documentation = {},
                         const QString& externalName = {});
  void RegisterDefaultSOAPAction(const soap::TypeInfo& intf, const QString& action);
  void RegisterInvokeOptions(const soap::TypeInfo& intf, TIntfInvokeOption option);
  void RegisterMethodInfo(const soap::TypeInfo& intf, const QString& method,
                          const QString& externalName, const QString& returnOptions = {},
                          uint32_t flags = 0);
  void RegisterParamInfo(const soap::TypeInfo& intf, const QString& method, const QString& param,
                         const QString& externalParamName, const QString& options = {},
                         uint32_t flags = 0);

  // Room for `more` interfaces beyond those held now.
  void Reserve(size_t more);

  const soap::InterfaceEntry* GetInterface(const soap::TypeInfo& intf) const;
  QString GetNamespace(const soap::TypeInfo& intf) const;
  TIntfInvokeOptions GetInvokeOptions(const soap::TypeInfo& intf) const;
  // The default action with every "%operationName%" replaced by the operation's name;
  // empty without a default action.
  QString GetSOAPAction(const soap::TypeInfo& intf, const QString& method) const;
  // Declared names where no external name is registered.
  QString GetMethExternalName(const soap::TypeInfo& intf, const QString& method) const;
  QString GetParamExternalName(const soap::TypeInfo& intf, const QString& method,
                               const QString& param) const;
  // The return element's name: ReturnName of the return options, else "return".
  QString GetReturnName(const soap::TypeInfo& intf, const QString& method) const;

  const std::vector<soap::InterfaceEntry>& Entries() const { return m_entries; }
  // Where the registrations' texts can be kept for the registry's lifetime.
  soap::TextStore& Texts() { return m_texts; }

 private:
  soap::InterfaceEntry* find(const soap::TypeInfo& intf);
  const soap::InterfaceEntry* find(const soap::TypeInfo& intf) const;

  soap::Journal* m_journal;
  mutable std::mutex m_lock;
  soap::TextStore m_texts;
  std::vector<soap::InterfaceEntry> m_entries;
  std::unordered_map<const soap::TypeInfo*, size_t> m_index;
};
