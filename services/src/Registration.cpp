/*
 * Turns unit descriptors into calls on the interface and type registries. InitializeUnit registers
 * a unit's interfaces first and its types second, with the journal labelled by the unit's name,
 * and a counter per unit keeps repeated calls from registering twice. Texts go through each
 * registry's store, and repeated ones are reused.
 */
#include "services/Registration.h"

namespace services {

namespace {
QString ownText(std::string_view s) {
  return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// The last text made, given again while the same one comes: a unit's namespace on each of its
// types, the options most parameters share. The registrations then share one string instead of
// allocating and later freeing a copy each.
template <class Key>
class RepeatedText {
 public:
  template <class Make>
  const QString& operator()(const Key& key, Make make) {
    // m_made is needed because an empty key equals the default m_key, so a first empty text would
    // otherwise skip make. Only the last text is remembered: keys A, B, A call make three times.
    // The returned reference changes its content when another key comes.
    if (!m_made || !(key == m_key)) {
      m_key = key;
      m_text = make();
      m_made = true;
    }
    return m_text;
  }

 private:
  Key m_key{};
  QString m_text;
  bool m_made = false;
};

// A text of the descriptors, kept in the store once for a run of registrations that repeat it.
class RepeatedUtf8 : RepeatedText<std::string_view> {
 public:
  // Holds the store by reference, so the store must outlive this object. The keys are views as
  // well and rely on the descriptor texts staying in place.
  explicit RepeatedUtf8(soap::TextStore& texts) : m_texts(texts) {}
  const QString& operator()(std::string_view s) {
    return RepeatedText::operator()(s, [this, s] { return m_texts.FromUtf8(s); });
  }

 private:
  soap::TextStore& m_texts;
};
}  // namespace

// The names and namespaces are kept in the registry's own store: no allocation each.
void RegisterInterfaces(const UnitDescriptor& unit, TInvokableClassRegistry& registry) {
  soap::TextStore& texts = registry.Texts();
  const auto text = [&texts](std::string_view s) { return texts.FromUtf8(s); };
  // Missing options become a null QString without touching the store.
  const auto options = [&text](std::string_view s) { return s.empty() ? QString() : text(s); };
  RepeatedUtf8 paramOptions(texts);
  for (const InterfaceDesc& intf : unit.interfaces) {
    const soap::TypeInfo& info = *intf.info;
    registry.RegisterInterface(info, text(intf.ns), text(intf.wsdlEncoding), QString(), QString());
    if (intf.hasDefaultSOAPAction) registry.RegisterDefaultSOAPAction(info, text(intf.soapAction));
    if (intf.document) registry.RegisterInvokeOptions(info, ioDocument);
    for (const OperationDesc& op : intf.operations) {
      const QString name = text(op.name);
      if (op.hasMethodInfo) {
        registry.RegisterMethodInfo(info, name, QString(), options(op.returnOptions),
                                    op.returnFlags);
      }
      for (const ParamDesc& p : op.params) {
        registry.RegisterParamInfo(info, name, text(p.name), QString(), paramOptions(p.options),
                                   p.flags);
      }
      // The result is registered as one more parameter, after the real ones.
      if (op.hasResultEntry) {
        registry.RegisterParamInfo(info, name, text(op.result.name), QString(),
                                   paramOptions(op.result.options), op.result.flags);
      }
    }
  }
}

void RegisterTypes(std::span<const TypeDesc> types, TRemotableTypeRegistry& registry) {
  soap::TextStore& texts = registry.Texts();
  const auto text = [&texts](std::string_view s) { return texts.FromUtf8(s); };
  const auto options = [&text](std::string_view s) { return s.empty() ? QString() : text(s); };
  RepeatedUtf8 ns(texts);
  for (const TypeDesc& t : types) {
    if (t.registration == TypeRegistration::XSClass) {
      registry.RegisterXSClass(*t.info, ns(t.ns), text(t.name), text(t.externalName), false,
                               soap::MultiRefOption::Default);
      // Item names refer to the class just registered, so they come directly after it.
      // RegisterXSInfo types take none.
      for (const ItemNameDesc& item : t.itemNames) {
        registry.RegisterExternalPropName(*t.info, text(item.property), options(item.options));
      }
    } else {
      registry.RegisterXSInfo(*t.info, ns(t.ns), text(t.name), text(t.externalName));
    }
  }
}

void RegisterBlock(const UnitDescriptor& unit, const BlockDesc& block,
                   TRemotableTypeRegistry& registry) {
  RegisterTypes(unit.types.subspan(block.first, block.count), registry);
}

size_t RegistrationCount(const UnitDescriptor& unit) {
  size_t n = 0;
  for (const InterfaceDesc& intf : unit.interfaces) {
    // The flags add 0 or 1. WS_PamCard gives 3 for the interface, 3 for execute and 4 for its
    // types, matching its journal of 10 calls.
    n += 1 + intf.hasDefaultSOAPAction + intf.document;
    for (const OperationDesc& op : intf.operations)
      n += op.hasMethodInfo + op.params.size() + op.hasResultEntry;
  }
  for (const TypeDesc& t : unit.types)
    n += 1 + (t.registration == TypeRegistration::XSClass ? t.itemNames.size() : 0);
  return n;
}

bool InitializeUnit(const UnitDescriptor& unit, soap::Registries& registries) {
  int& counter = registries.unitCounters[&unit];
  // The counter runs downwards: the first call sees 0, leaves -1 and registers; a second sees -1,
  // leaves -2 and returns false. FinalizeUnit counts back up towards 0.
  if (counter-- != 0) return false;
  const QString previous = registries.journal.Unit();
  registries.journal.SetUnit(ownText(unit.name));
  RegisterInterfaces(unit, registries.invokable);
  RegisterTypes(unit.types, registries.types);
  // Restores the earlier label, so later journal entries are not attributed to this unit.
  registries.journal.SetUnit(previous);
  return true;
}

// Only the counter changes; the registrations stay. Once it is back at 0, the next InitializeUnit
// registers the unit again.
void FinalizeUnit(const UnitDescriptor& unit, soap::Registries& registries) {
  ++registries.unitCounters[&unit];
}

}  // namespace services
