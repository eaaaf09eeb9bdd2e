#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <QStringList>

#include "rtl/Exceptions.h"

// Classes registered by name with a factory and their published operations, looked up by
// name without regard to case. One instance per use; register explicitly, in order.
//   ClassRegistry<TfvlBanco> banks;
//   banks.RegisterClass("TfvlBanco341", [] { return std::make_unique<TfvlBanco341>(); })
//       .Publish("GerarRemessa", ...);
// FactorySig and OperationSig are function types: the factory's arguments and the
// operations' signature (the object is the first parameter).
template <class Base, class FactorySig = std::unique_ptr<Base>(), class OperationSig = void(Base&)>
class ClassRegistry {
 public:
  using Factory = std::function<FactorySig>;
  using Operation = std::function<OperationSig>;

  class ClassEntry {
   public:
    const QString& Name() const { return m_name; }
    // Replaces an operation of the same name.
    ClassEntry& Publish(const QString& operation, Operation op) {
      for (auto& item : m_operations) {
        if (sameName(item.first, operation)) {
          item.second = std::move(op);
          return *this;
        }
      }
      m_operations.append({operation, std::move(op)});
      return *this;
    }
    const Operation* FindOperation(const QString& operation) const {
      for (const auto& item : m_operations) {
        if (sameName(item.first, operation)) return &item.second;
      }
      return nullptr;
    }
    bool HasOperation(const QString& operation) const { return FindOperation(operation); }
    QStringList OperationNames() const {
      QStringList names;
      for (const auto& item : m_operations)
        names.append(item.first);
      return names;
    }
    template <class... Args>
    auto Create(Args&&... args) const {
      return m_factory(std::forward<Args>(args)...);
    }

   private:
    friend class ClassRegistry;
    ClassEntry(QString name, Factory factory)
        : m_name(std::move(name)), m_factory(std::move(factory)) {}
    QString m_name;
    Factory m_factory;
    QList<std::pair<QString, Operation>> m_operations;
  };

  ClassRegistry() = default;
  ClassRegistry(const ClassRegistry&) = delete;
  ClassRegistry& operator=(const ClassRegistry&) = delete;

  // A second class under the same name raises Exception "A class named %s already exists".
  ClassEntry& RegisterClass(const QString& name, Factory factory) {
    if (FindClass(name)) {
      throw Exception(QStringLiteral("A class named %1 already exists").arg(name));
    }
    m_classes.push_back(std::unique_ptr<ClassEntry>(new ClassEntry(name, std::move(factory))));
    return *m_classes.back();
  }
  void UnregisterClass(const QString& name) {
    for (auto it = m_classes.begin(); it != m_classes.end(); ++it) {
      if (sameName((*it)->m_name, name)) {
        m_classes.erase(it);
        return;
      }
    }
  }

  // nullptr when the name is not registered.
  const ClassEntry* FindClass(const QString& name) const {
    for (const auto& entry : m_classes) {
      if (sameName(entry->m_name, name)) return entry.get();
    }
    return nullptr;
  }
  bool HasClass(const QString& name) const { return FindClass(name); }
  // nullptr when the class or the operation is not registered.
  const Operation* FindOperation(const QString& className, const QString& operation) const {
    const ClassEntry* entry = FindClass(className);
    return entry ? entry->FindOperation(operation) : nullptr;
  }
  // An empty result (nullptr for the default factory) when the name is not registered.
  template <class... Args>
  auto Create(const QString& name, Args&&... args) const {
    const ClassEntry* entry = FindClass(name);
    using Result = decltype(entry->Create(std::forward<Args>(args)...));
    if (!entry) return Result{};
    return entry->Create(std::forward<Args>(args)...);
  }
  QStringList ClassNames() const {  // in registration order
    QStringList names;
    for (const auto& entry : m_classes)
      names.append(entry->m_name);
    return names;
  }
  int Count() const { return int(m_classes.size()); }

 private:
  // The class library compares identifiers without case, ASCII only.
  static bool sameName(const QString& a, const QString& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
      char16_t x = a[i].unicode(), y = b[i].unicode();
      if (x >= u'a' && x <= u'z') x -= 32;
      if (y >= u'a' && y <= u'z') y -= 32;
      if (x != y) return false;
    }
    return true;
  }

  std::vector<std::unique_ptr<ClassEntry>> m_classes;
};
