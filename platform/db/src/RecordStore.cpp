#include "RecordStore.h"

#include <algorithm>
#include <mutex>

#include "rtl/Exceptions.h"
#include "rtl/StringList.h"
#include "rtl/TextBlocks.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
  static constexpr size_t kKeptBlocks = 256;  // 16 MB at most stays kept
  std::mutex mutex_;
  std::vector<std::unique_ptr<std::byte[]>> free_;
};

constexpr size_t kCellsPerBlock = kBlockBytes / sizeof(Cell);
constexpr size_t kCharsPerBlock = kBlockBytes / sizeof(QChar);
// A store's first text block is small and each next one twice as large: a string kept from a
// small result keeps little alive.
constexpr size_t kFirstBlockChars = 256;
constexpr size_t kMaxTextBlocks = size_t(1) << 24;  // what a cell's block number holds

// Full text blocks of closed datasets that no string shares any more, as BlockPool keeps
// the cells' blocks.
class TextBlockPool {
 public:
  static TextBlockPool& instance() {
    static TextBlockPool pool;
    return pool;
  }
  QString acquire() {
    {
      std::lock_guard lock(mutex_);
      if (!free_.empty()) {
        QString b = std::move(free_.back());
        free_.pop_back();
        return b;
      }
    }
    return QString(qsizetype(kCharsPerBlock), Qt::Uninitialized);
  }
  // Only a block that the store alone still holds: no string can share it again.
  void release(QString& block) {
    if (block.size() != qsizetype(kCharsPerBlock) || !block.isDetached()) return;
    std::lock_guard lock(mutex_);
    if (free_.size() < kKeptBlocks) free_.push_back(std::move(block));
  }

 private:
  static constexpr size_t kKeptBlocks = 256;  // 16 MB at most stays kept
  std::mutex mutex_;
  std::vector<QString> free_;
};

// UTF-8 of one- to three-byte sequences decoded to UTF-16, as QString::fromUtf8 decodes them;
// false, with `to` partly written, for anything the decoder should see itself: a leading
// byte-order mark, a bad, cut or four-byte sequence, a noncharacter.
bool decodeCommonUtf8(const uint8_t* from, size_t n, char16_t* to, size_t& length) {
  if (n >= 3 && from[0] == 0xEF && from[1] == 0xBB && from[2] == 0xBF) return false;
  const auto follows = [](uint8_t b) { return (b & 0xC0) == 0x80; };
  size_t o = 0;
  for (size_t i = 0; i < n;) {
    const uint8_t b = from[i];
    if (b < 0x80) {
#if defined(__SSE2__)
      // Mostly ASCII between the others: eight at a time where they are.
      if (i + 8 <= n) {
        const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + i));
        if (!_mm_movemask_epi8(v)) {
          _mm_storeu_si128(reinterpret_cast<__m128i*>(to + o),
                           _mm_unpacklo_epi8(v, _mm_setzero_si128()));
          i += 8;
          o += 8;
          continue;
        }
      }
#endif
      to[o++] = b;
      i += 1;
    } else if (b >= 0xC2 && b <= 0xDF && i + 1 < n && follows(from[i + 1])) {
      to[o++] = char16_t((b & 0x1F) << 6 | (from[i + 1] & 0x3F));
      i += 2;
    } else if (b >= 0xE0 && b <= 0xEF && i + 2 < n && follows(from[i + 1]) &&
               follows(from[i + 2])) {
      const auto u = char16_t((b & 0x0F) << 12 | (from[i + 1] & 0x3F) << 6 | (from[i + 2] & 0x3F));
      if (u < 0x800 || (u >= 0xD800 && u <= 0xDFFF) || (u >= 0xFDD0 && u <= 0xFDEF) || u >= 0xFFFE)
        return false;
      to[o++] = u;
      i += 3;
    } else {
      return false;
    }
  }
  length = o;
  return true;
}

}  // namespace

RecordStore::RecordStore(int columns)
    : columns_(std::max(columns, 1)),
      rowsPerBlock_(int(std::max<size_t>(1, kCellsPerBlock / size_t(std::max(columns, 1))))) {}

RecordStore::~RecordStore() {
  for (std::byte* b : pooled_)
    BlockPool::instance().release(b);
  for (QString& b : textBlocks_)
    TextBlockPool::instance().release(b);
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

QChar* RecordStore::newTextBlock(size_t n) {
  if (textBlocks_.size() == kMaxTextBlocks)
    throw EDatabaseError(QStringLiteral("Too much text in one result"));
  const size_t grown = chars_ ? std::min(kCharsPerBlock, charsCapacity_ * 2) : kFirstBlockChars;
  charsCapacity_ = std::max(grown, n);
  QString block = charsCapacity_ == kCharsPerBlock
                      ? TextBlockPool::instance().acquire()
                      : QString(qsizetype(charsCapacity_), Qt::Uninitialized);
  chars_ = block.data();  // not shared yet: no copy
  textBlocks_.push_back(std::move(block));
  charsTotal_ += charsCapacity_;
  charsUsed_ = 0;
  return chars_;
}

Cell RecordStore::addText(QStringView s) {
  const size_t n = size_t(s.size());
  QChar* at = reserveChars(n + 1);
  std::copy(s.begin(), s.end(), at);
  return textCell(at, n);
}

Cell RecordStore::decodeUtf8(QByteArrayView utf8, bool notAscii) {
  const size_t n = size_t(utf8.size());
  QChar* at = reserveChars(n + 1);
  size_t length = n;
  const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
  auto* wide = reinterpret_cast<char16_t*>(at);
  const bool ascii = !notAscii && WidenAscii(utf8, wide);
  if (!ascii && !decodeCommonUtf8(bytes, n, wide, length)) {
    // Decoded as QString::fromUtf8 decodes (a leading byte-order mark left out, a bad
    // sequence a replacement character), without a string between; mostly in the same place.
    at = reserveChars(size_t(utf8_.requiredSpace(utf8.size())) + 1);
    length = size_t(utf8_.appendToBuffer(at, utf8) - at);
  }
  return textCell(at, length);
}

QString RecordStore::text(const Cell& c) const {
  if (c.len == 0) return QString(c.text, 0);
  return rtl::SharedPart(textBlocks_[c.block], reinterpret_cast<const char16_t*>(c.text),
                         qsizetype(c.len));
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
