#include "soap/DynArray.h"

namespace soap::detail {

void PodBuffer::Resize(size_t count) {
  const size_t oldBytes = m_count * m_elementSize;
  m_bytes.resize(count * m_elementSize);
  if (m_bytes.size() > oldBytes)
    std::memset(m_bytes.data() + oldBytes, 0, m_bytes.size() - oldBytes);
  m_count = count;
}

std::shared_ptr<PodBuffer> MakePodBuffer(size_t elementSize) {
  return std::make_shared<PodBuffer>(elementSize);
}

}  // namespace soap::detail
