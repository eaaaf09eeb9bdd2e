#include "soap/DynArray.h"

namespace soap::detail {

void PodBuffer::Resize(size_t count) {
  m_bytes.resize(count * m_elementSize);  // new bytes are zero
  m_count = count;
}

std::shared_ptr<PodBuffer> MakePodBuffer(size_t elementSize) {
  return std::make_shared<PodBuffer>(elementSize);
}

}  // namespace soap::detail
