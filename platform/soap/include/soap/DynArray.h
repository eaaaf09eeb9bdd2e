#pragma once

#include "soap/TypeInfo.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace soap {

// Dynamic array with reference semantics: a copy shares the storage, so an array stored in a
// contract is the very array the caller passed. Each contract array derives its own type.
template <class T>
class DynArray {
 public:
  using value_type = T;

  DynArray() = default;
  DynArray(std::initializer_list<T> items) : m_data(std::make_shared<std::vector<T>>(items)) {}

  int Length() const { return m_data ? int(m_data->size()) : 0; }
  bool IsEmpty() const { return Length() == 0; }
  // Resizes the shared storage in place: every holder of this array sees the new length.
  void SetLength(int length) {
    if (!m_data) {
      if (length <= 0) return;
      m_data = std::make_shared<std::vector<T>>();
    }
    m_data->resize(length > 0 ? size_t(length) : 0);
  }

  T& operator[](int i) { return (*m_data)[size_t(i)]; }
  const T& operator[](int i) const { return (*m_data)[size_t(i)]; }

  bool SharesWith(const DynArray& other) const { return m_data && m_data == other.m_data; }

  T* begin() { return m_data ? m_data->data() : nullptr; }
  T* end() { return m_data ? m_data->data() + m_data->size() : nullptr; }
  const T* begin() const { return m_data ? m_data->data() : nullptr; }
  const T* end() const { return m_data ? m_data->data() + m_data->size() : nullptr; }

 private:
  std::shared_ptr<std::vector<T>> m_data;
};

}  // namespace soap

// The class library's byte array, registered by it as base64Binary.
class TByteDynArray : public soap::DynArray<uint8_t> {
 public:
  using DynArray::DynArray;
};

namespace soap {
inline const TypeInfo& soapTypeInfo(const TByteDynArray*) {
  return XsBase64Binary;
}
}  // namespace soap
