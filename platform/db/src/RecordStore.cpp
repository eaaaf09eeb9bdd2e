#include "RecordStore.h"

#include <algorithm>

namespace db::detail {

RecordStore::RecordStore(int columns)
    : columns_(std::max(columns, 1)), rowsPerBlock_(std::max(64, 65536 / std::max(columns, 1))) {}

Cell* RecordStore::allocRow() {
  if (blocks_.empty() || usedInBlock_ == rowsPerBlock_) {
    blocks_.push_back(std::make_unique<Cell[]>(size_t(rowsPerBlock_) * size_t(columns_)));
    usedInBlock_ = 0;
  }
  return blocks_.back().get() + size_t(usedInBlock_++) * size_t(columns_);
}

Cell* RecordStore::copyRow(const Cell* from) {
  Cell* row = allocRow();
  std::copy(from, from + columns_, row);
  return row;
}

size_t RecordStore::bytesUsed() const {
  size_t bytes = blocks_.size() * size_t(rowsPerBlock_) * size_t(columns_) * sizeof(Cell);
  bytes += recs_.size() * sizeof(Rec);
  bytes += texts_.capacity() * sizeof(QString);
  for (const QString& s : texts_)
    if (!s.isNull()) bytes += sizeof(QArrayData) + size_t(s.capacity() + 1) * sizeof(QChar);
  bytes += blobs_.capacity() * sizeof(QByteArray);
  for (const QByteArray& b : blobs_)
    bytes += sizeof(QArrayData) + size_t(b.capacity() + 1);
  return bytes;
}

}  // namespace db::detail
