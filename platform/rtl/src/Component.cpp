#include "rtl/Component.h"

#include "rtl/Exceptions.h"

#include <algorithm>

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  while (m_components && !m_components->empty()) {
    TComponent* last = m_components->back();
    m_components->pop_back();
    last->m_owner = nullptr;
    delete last;
  }
  if (m_owner) m_owner->RemoveComponent(this);
}

TComponent* TComponent::Components(int Index) const {
  if (Index < 0 || Index >= ComponentCount())
    throw Exception(QStringLiteral("List index out of bounds (%1)").arg(Index));
  return (*m_components)[size_t(Index)];
}

void TComponent::InsertComponent(TComponent* AComponent) {
  if (!AComponent || AComponent->m_owner == this) return;
  if (AComponent->m_owner) AComponent->m_owner->RemoveComponent(AComponent);
  if (!m_components) m_components = std::make_unique<std::vector<TComponent*>>();
  m_components->push_back(AComponent);
  AComponent->m_owner = this;
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  if (!AComponent || AComponent->m_owner != this || !m_components) return;
  auto& lista = *m_components;
  // From the end: the last created is the likeliest to go first.
  const auto it = std::find(lista.rbegin(), lista.rend(), AComponent);
  if (it != lista.rend()) lista.erase(std::next(it).base());
  AComponent->m_owner = nullptr;
}
