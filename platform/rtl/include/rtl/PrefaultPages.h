#pragma once

#include <cstddef>

namespace rtl {

// Maps in at once the whole pages of a block just allocated that its owner is about to fill.
// Each page touched for the first time otherwise costs a page fault of its own, which on a
// virtual machine costs many times what mapping a range in one call does. Contents are left as
// they are; where the system cannot, nothing happens.
void PrefaultPages(void* data, size_t bytes);

}  // namespace rtl
