#pragma once

// The class library's component: an optional owner that frees it when the owner goes, and a
// name. A component without owner and owning none allocates nothing for it, so objects made by
// the hundred thousand (a return's titles) stay plain objects.

#include <QString>

#include <memory>
#include <vector>

class TComponent {
 public:
  explicit TComponent(TComponent* AOwner = nullptr);
  // Frees the components it owns, the last first, then leaves its owner.
  virtual ~TComponent();
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return m_owner; }
  int ComponentCount() const { return m_components ? int(m_components->size()) : 0; }
  // Out of range raises "List index out of bounds (%d)".
  TComponent* Components(int Index) const;

  // AComponent is owned by this one from now on (taken from any owner it had).
  void InsertComponent(TComponent* AComponent);
  // AComponent is no longer owned by this one; nothing is freed.
  void RemoveComponent(TComponent* AComponent);

  QString Name;

 private:
  TComponent* m_owner = nullptr;
  std::unique_ptr<std::vector<TComponent*>> m_components;
};
