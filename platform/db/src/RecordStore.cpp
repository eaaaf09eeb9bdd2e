#include "RecordStore.h"

#include <algorithm>

#include <mutex>

namespace db::detail {
namespace {

// Blocks of a closed dataset wait here for the next open, so that reopening a large result
// does not hand its memory to the system and fault it back in page by page.
class BlockPool {
 public:
  static BlockPool& instance() {
    static BlockPool pool;
    return pool;
  }
  std::byte* acquire() {
    {
      std::lock_guard lock(mutex_);
      if (!free_.empty()) {
        std::byte* b = free_.back().release();
        free_.pop_back();
        return b;
      }
    }
    return std::make_unique_for_overwrite<std::byte[]>(kBlockBytes).release();
  }
  void release(std::byte* block) {
    std::unique_ptr<std::byte[]> owned(block);
    std::lock_guard lock(mutex_);
    if (free_.size() < kKeptBlocks) free_.push_back(std::move(owned));
  }

 private:
  static constexpr size_t kKeptBlocks = 512;  // 32 MB at most stays kept
  std::mutex mutex_;
  std::vector<std::unique_ptr<std::byte[]>> free_;
};

constexpr size_t kCellsPerBlock = kBlockBytes / sizeof(Cell);
constexpr size_t kCharsPerBlock = kBlockBytes / sizeof(QChar);

}  // namespace

RecordStore::RecordStore(int columns)
    : columns_(std::max(columns, 1)),
      rowsPerBlock_(int(std::max<size_t>(1, kCellsPerBlock / size_t(std::max(columns, 1))))) {}

RecordStore::~RecordStore() {
  for (std::byte* b : pooled_)
    BlockPool::instance().release(b);
}

std::byte* RecordStore::newBlock(size_t bytes) {
  if (bytes <= kBlockBytes) {
    pooled_.push_back(BlockPool::instance().acquire());
    return pooled_.back();
  }
  large_.push_back(std::make_unique_for_overwrite<std::byte[]>(bytes));
  return large_.back().get();
}

Cell* RecordStore::allocRawRow() {
  if (!rowBlock_ || usedInBlock_ == rowsPerBlock_) {
    const size_t bytes = size_t(rowsPerBlock_) * size_t(columns_) * sizeof(Cell);
    rowBlock_ = reinterpret_cast<Cell*>(newBlock(bytes));
    cellBytes_ += std::max(bytes, kBlockBytes);
    usedInBlock_ = 0;
  }
  return rowBlock_ + size_t(usedInBlock_++) * size_t(columns_);
}

Cell* RecordStore::allocRow() {
  Cell* row = allocRawRow();
  std::fill(row, row + columns_, Cell::null());
  return row;
}

Cell* RecordStore::copyRow(const Cell* from) {
  Cell* row = allocRow();
  std::copy(from, from + columns_, row);
  return row;
}

QChar* RecordStore::reserveChars(size_t n) {
  if (!chars_ || charsUsed_ + n > charsCapacity_) {
    charsCapacity_ = std::max(kCharsPerBlock, n);
    chars_ = reinterpret_cast<QChar*>(newBlock(charsCapacity_ * sizeof(QChar)));
    charsTotal_ += charsCapacity_;
    charsUsed_ = 0;
  }
  return chars_ + charsUsed_;
}

Cell RecordStore::addText(QStringView s) {
  const size_t n = size_t(s.size());
  QChar* at = reserveChars(n);
  std::copy(s.begin(), s.end(), at);
  charsUsed_ += n;
  Cell c;
  c.text = at;
  c.len = uint32_t(n);
  c.kind = CellKind::Text;
  return c;
}

Cell RecordStore::addUtf8(QByteArrayView utf8) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
  const size_t n = size_t(utf8.size());
  uint8_t high = 0;
  for (size_t i = 0; i < n; ++i)
    high |= bytes[i];
  QChar* at = nullptr;
  size_t length = n;
  if (high & 0x80) {
    // Decoded straight into the arena, as QString::fromUtf8 decodes (a leading byte-order
    // mark left out, a bad sequence a replacement character), without a string between.
    at = reserveChars(size_t(utf8_.requiredSpace(utf8.size())));
    length = size_t(utf8_.appendToBuffer(at, utf8) - at);
  } else {
    at = reserveChars(n);
    for (size_t i = 0; i < n; ++i)
      at[i] = QChar(char16_t(bytes[i]));
  }
  charsUsed_ += length;
  Cell c;
  c.text = at;
  c.len = uint32_t(length);
  c.kind = CellKind::Text;
  return c;
}

size_t RecordStore::bytesUsed() const {
  size_t bytes = cellBytes_;
  bytes += recs_.size() * sizeof(Rec);
  bytes += charsTotal_ * sizeof(QChar);
  bytes += blobs_.size() * sizeof(QByteArray);
  for (const QByteArray& b : blobs_)
    bytes += sizeof(QArrayData) + size_t(b.capacity() + 1);
  return bytes;
}

}  // namespace db::detail
