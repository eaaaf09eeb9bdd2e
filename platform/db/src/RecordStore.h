#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <type_traits>
#include <vector>

#include "db/FieldType.h"
#include "rtl/StringList.h"

namespace db::detail {

enum class CellKind : uint8_t { Null, Int, Float, Date, Text, Blob };

// One value of a record: 16 bytes. Text lives in the store's text blocks (UTF-16, so reading
// it is neither a decode nor a copy), blobs in its blob pool.
struct Cell {
  union {
    int64_t i;
    double d;
    const QChar* text;
    uint32_t ref;  // blob index
  };
  uint32_t len;  // characters of a text
  CellKind kind;
  uint32_t block : 24;  // the text block a text lies in

  static Cell null() {
    Cell c;
    c.i = 0;
    c.kind = CellKind::Null;
    return c;
  }
  static Cell ofInt(int64_t v) {
    Cell c;
    c.i = v;
    c.kind = CellKind::Int;
    return c;
  }
  static Cell ofFloat(double v) {
    Cell c;
    c.d = v;
    c.kind = CellKind::Float;
    return c;
  }
  static Cell ofDate(double v) {
    Cell c;
    c.d = v;
    c.kind = CellKind::Date;
    return c;
  }
};

static_assert(std::is_trivially_default_constructible_v<Cell>);
static_assert(sizeof(Cell) == 16);

struct Rec {
  Cell* cur = nullptr;
  Cell* old = nullptr;  // the values before the pending change; nullptr when unchanged
  uint32_t id = 0;      // index in the store: what a bookmark holds
  uint8_t status = usUnmodified;
  bool logged = false;  // already in the change log

  TUpdateStatus updateStatus() const { return TUpdateStatus(status); }
};

// The rows of an open dataset, fetched at once. Cells of a record are contiguous and never
// move, so records and fields may keep pointers to them.
inline constexpr size_t kBlockBytes = 64 * 1024;

class RecordStore {
 public:
  explicit RecordStore(int columns);
  ~RecordStore();
  RecordStore(const RecordStore&) = delete;
  RecordStore& operator=(const RecordStore&) = delete;

  int columns() const { return columns_; }
  Cell* allocRow();     // nulls
  Cell* allocRawRow();  // uninitialised: the loader writes every cell
  Cell* copyRow(const Cell* from);

  // A text cell holding a copy of s (in a text block, which never moves).
  Cell addText(QStringView s);
  // Decoded straight into a text block. Most texts of a result are ASCII and fit the block
  // at hand: those are widened where they go without a call.
  Cell addUtf8(QByteArrayView utf8) {
    const size_t n = size_t(utf8.size());
    const bool room = chars_ && charsUsed_ + n + 1 <= charsCapacity_;
    if (room) {
      QChar* at = chars_ + charsUsed_;
      if (WidenAscii(utf8, reinterpret_cast<char16_t*>(at))) return textCell(at, n);
    }
    return decodeUtf8(utf8, room);
  }
  uint32_t addBlob(QByteArray b) {
    blobs_.push_back(std::move(b));
    return uint32_t(blobs_.size() - 1);
  }
  // A text cell's value: a string sharing the cell's text block, so reading it allocates
  // nothing. The string keeps its block alive after the store is gone, and makes a copy of its
  // own when changed.
  QString text(const Cell& c) const;
  static QStringView textView(const Cell& c) { return QStringView(c.text, qsizetype(c.len)); }
  const QByteArray& blob(uint32_t ref) const { return blobs_[ref]; }

  Rec& newRec(Cell* cur) {
    recs_.push_back(Rec{cur, nullptr, uint32_t(recs_.size()), usUnmodified, false});
    return recs_.back();
  }
  Rec& rec(int64_t id) { return recs_[size_t(id)]; }
  int64_t recCount() const { return int64_t(recs_.size()); }

  size_t bytesUsed() const;  // cells, records and pools, for the memory figures

 private:
  std::byte* newBlock(size_t bytes);
  // Room for n characters in the current text block, else in a new one.
  QChar* reserveChars(size_t n) {
    return chars_ && charsUsed_ + n <= charsCapacity_ ? chars_ + charsUsed_ : newTextBlock(n);
  }
  QChar* newTextBlock(size_t n);
  Cell decodeUtf8(QByteArrayView utf8, bool notAscii);  // addUtf8 where it does not widen
  // at[length] gets the null
  Cell textCell(QChar* at, size_t length) {
    at[length] = QChar(u'\0');
    charsUsed_ += length + 1;
    Cell c;
    c.text = at;
    c.len = uint32_t(length);
    c.kind = CellKind::Text;
    c.block = uint32_t(textBlocks_.size() - 1);
    return c;
  }

  int columns_;
  int rowsPerBlock_;
  int usedInBlock_ = 0;
  Cell* rowBlock_ = nullptr;
  size_t cellBytes_ = 0;
  std::vector<std::byte*> pooled_;  // blocks from the pool, given back on destruction
  std::vector<std::unique_ptr<std::byte[]>> large_;
  std::deque<Rec> recs_;
  // Each text ends with a null, as a string of its own does: a string sharing its block is
  // read as if it were one.
  std::vector<QString> textBlocks_;
  QChar* chars_ = nullptr;
  size_t charsUsed_ = 0, charsCapacity_ = 0, charsTotal_ = 0;
  std::deque<QByteArray> blobs_;
  QStringDecoder utf8_{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
};

}  // namespace db::detail
