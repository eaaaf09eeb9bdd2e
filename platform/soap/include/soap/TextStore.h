#pragma once

#include <QString>
#include <QStringView>

#include <memory>
#include <string_view>
#include <vector>

namespace soap {

// Texts kept for as long as their owner, packed into a few large blocks: the QStrings made
// from them point into a block (no allocation each) and are all freed together with the store.
// Such a QString must not outlive the store; copying it elsewhere copies the pointer only.
class TextStore {
 public:
  TextStore() = default;
  TextStore(const TextStore&) = delete;
  TextStore& operator=(const TextStore&) = delete;

  // ASCII is packed; other text is converted as QString::fromUtf8 does, into its own string.
  QString FromUtf8(std::string_view text);
  // The name with A to Z made a to z (the contracts' names are ASCII), other text folded by
  // Qt; a name without capitals comes back as given. The folded copy is kept in the store.
  QString Folded(const QString& name);
  // The same in a string of its own, for look-ups, which must not grow the store.
  static QString FoldedCopy(const QString& name);

 private:
  char16_t* room(qsizetype size);

  std::vector<std::unique_ptr<char16_t[]>> m_blocks;
  qsizetype m_free = 0;
  char16_t* m_next = nullptr;
};

}  // namespace soap
