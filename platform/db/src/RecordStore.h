#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "db/FieldType.h"

namespace db::detail {

enum class CellKind : uint8_t { Null, Int, Float, Date, Text, Blob };

// One value of a record: 16 bytes; text and blobs live in the store's pools.
struct Cell {
  union {
    int64_t i;
    double d;
    uint32_t ref;
  };
  CellKind kind = CellKind::Null;

  Cell() : i(0) {}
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

struct Rec {
  int64_t id = 0;  // index in the store: what a bookmark holds
  Cell* cur = nullptr;
  Cell* old = nullptr;  // the values before the pending change; nullptr when unchanged
  TUpdateStatus status = usUnmodified;
  bool logged = false;  // already in the change log
};

// The rows of an open dataset, fetched at once. Cells of a record are contiguous and never
// move, so records and fields may keep pointers to them.
class RecordStore {
 public:
  explicit RecordStore(int columns);

  int columns() const { return columns_; }
  Cell* allocRow();  // nulls
  Cell* copyRow(const Cell* from);

  uint32_t addText(QString s) {
    texts_.push_back(std::move(s));
    return uint32_t(texts_.size() - 1);
  }
  uint32_t addBlob(QByteArray b) {
    blobs_.push_back(std::move(b));
    return uint32_t(blobs_.size() - 1);
  }
  const QString& text(uint32_t ref) const { return texts_[ref]; }
  const QByteArray& blob(uint32_t ref) const { return blobs_[ref]; }

  Rec& newRec(Cell* cur) {
    recs_.push_back(Rec{int64_t(recs_.size()), cur, nullptr, usUnmodified, false});
    return recs_.back();
  }
  Rec& rec(int64_t id) { return recs_[size_t(id)]; }
  int64_t recCount() const { return int64_t(recs_.size()); }

  size_t bytesUsed() const;  // cells, records and pools, for the memory figures

 private:
  int columns_;
  int rowsPerBlock_;
  int usedInBlock_ = 0;
  std::vector<std::unique_ptr<Cell[]>> blocks_;
  std::deque<Rec> recs_;
  std::vector<QString> texts_;
  std::vector<QByteArray> blobs_;
};

}  // namespace db::detail
