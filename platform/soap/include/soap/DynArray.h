#pragma once

#include "soap/TypeInfo.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <vector>

namespace soap {

namespace detail {
// Shared storage of trivially copyable elements (object pointers, numbers, enumerations, bytes),
// out of line, so hundreds of contract arrays do not each instantiate a container.
class PodBuffer {
 public:
  explicit PodBuffer(size_t elementSize) : m_elementSize(elementSize) {}
  size_t Count() const { return m_count; }
  void Resize(size_t count);  // new elements are zero: no object, 0, the first member
  void* Data() { return m_bytes.data(); }
  const void* Data() const { return m_bytes.data(); }

 private:
  size_t m_elementSize;
  size_t m_count = 0;
  std::vector<std::byte> m_bytes;
};
std::shared_ptr<PodBuffer> MakePodBuffer(size_t elementSize);
}  // namespace detail

// Dynamic array with reference semantics: a copy shares the storage, so an array stored in a
// contract is the very array the caller passed. Each contract array derives its own type.
template <class T>
class DynArray {
  static constexpr bool kPod = std::is_trivially_copyable_v<T>;
  using Storage =
      std::conditional_t<kPod, std::shared_ptr<detail::PodBuffer>, std::shared_ptr<std::vector<T>>>;

 public:
  using value_type = T;

  DynArray() = default;
  DynArray(std::initializer_list<T> items) {
    SetLength(int(items.size()));
    int i = 0;
    for (const T& item : items)
      (*this)[i++] = item;
  }

  int Length() const {
    if (!m_data) return 0;
    if constexpr (kPod) {
      return int(m_data->Count());
    } else {
      return int(m_data->size());
    }
  }
  bool IsEmpty() const { return Length() == 0; }
  // Resizes the shared storage in place: every holder of this array sees the new length.
  void SetLength(int length) {
    const size_t n = length > 0 ? size_t(length) : 0;
    if (!m_data) {
      if (n == 0) return;
      if constexpr (kPod) {
        m_data = detail::MakePodBuffer(sizeof(T));
      } else {
        m_data = std::make_shared<std::vector<T>>();
      }
    }
    if constexpr (kPod) {
      m_data->Resize(n);
    } else {
      m_data->resize(n);
    }
  }

  T& operator[](int i) { return data()[i]; }
  const T& operator[](int i) const { return data()[i]; }

  bool SharesWith(const DynArray& other) const { return m_data && m_data == other.m_data; }

  T* begin() { return data(); }
  T* end() { return data() + Length(); }
  const T* begin() const { return data(); }
  const T* end() const { return data() + Length(); }

 private:
  T* data() const {
    if (!m_data) return nullptr;
    if constexpr (kPod) {
      return static_cast<T*>(m_data->Data());
    } else {
      return m_data->data();
    }
  }

  Storage m_data;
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
