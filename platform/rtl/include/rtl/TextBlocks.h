#pragma once

#include <QString>

#include <algorithm>
#include <utility>

namespace rtl {

// A text of `n` characters at `at` inside `block`'s own memory: an ordinary QString sharing the
// block (no allocation), keeping it alive after its maker is gone and copying itself when
// changed. The characters must not change while the text lives; the caller ended them by a null.
inline QString SharedPart(const QString& block, const char16_t* at, qsizetype n) {
  QString::DataPointer part = block.data_ptr();
  part.ptr = const_cast<char16_t*>(at);
  part.size = n;
  return QString(std::move(part));
}

// Many small texts written into a few blocks, each handed out as a SharedPart: one allocation
// for a block of them instead of one each. Characters are only ever written past every text
// handed out, so none changes under its holder.
class TextBlocks {
 public:
  explicit TextBlocks(qsizetype blockSize) : m_blockSize(blockSize) {}

  // Room for `n` characters and a null past every text handed out, in a new block if the
  // current one lacks it. The next Take hands out the characters written there.
  char16_t* Room(qsizetype n) {
    if (m_block.isNull() || m_used + n + 1 > m_block.size()) {
      m_block = QString(std::max(m_blockSize, n + 1), Qt::Uninitialized);
      m_used = 0;
    }
    return next();
  }
  // The next `n` characters of the room, ended by a null, as a text.
  QString Take(qsizetype n) {
    char16_t* at = next();
    at[n] = u'\0';
    m_used += n + 1;
    return SharedPart(m_block, at, n);
  }
  // Several texts of one room: the block counts all `k` of them at once (one atomic operation
  // instead of one each), then each TakeCounted hands one out. Nothing may come between.
  void Count(int k) { m_block.data_ptr().d_ptr()->ref_.fetchAndAddRelaxed(k); }
  QString TakeCounted(qsizetype n) {
    char16_t* at = next();
    at[n] = u'\0';
    m_used += n + 1;
    return QString(QString::DataPointer(m_block.data_ptr().d_ptr(), at, n));
  }

 private:
  // The block's own characters, shared with the texts already made on it: not a copy.
  char16_t* next() { return m_block.data_ptr().data() + m_used; }

  qsizetype m_blockSize;
  QString m_block;
  qsizetype m_used = 0;
};

}  // namespace rtl
