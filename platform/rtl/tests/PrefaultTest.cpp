#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "rtl/PrefaultPages.h"

namespace {

// Mapping pages in must never change what they hold: a block already written keeps its bytes,
// up to its unaligned ends, whatever the block's size and start.
TEST(PrefaultPages, LeavesTheContentsAsTheyAre) {
  constexpr size_t kBytes = 256 * 1024 + 123;
  const auto block = std::make_unique<unsigned char[]>(kBytes + 64);
  for (size_t i = 0; i < kBytes + 64; ++i)
    block[i] = static_cast<unsigned char>(i * 7 + 1);
  const std::vector<unsigned char> before(block.get(), block.get() + kBytes + 64);
  for (const auto& [offset, bytes] : std::vector<std::pair<size_t, size_t>>{
           {0, kBytes}, {13, kBytes - 13}, {0, 0}, {5, 100}, {0, 4096}, {1, 3 * 4096}}) {
    rtl::PrefaultPages(block.get() + offset, bytes);
    EXPECT_EQ(std::memcmp(block.get(), before.data(), kBytes + 64), 0)
        << "offset " << offset << ", " << bytes << " bytes";
  }
}

}  // namespace
