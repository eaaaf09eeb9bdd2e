#include "vcl/PageRange.h"

#include "rtl/Exceptions.h"

namespace vcl {

std::pair<int, int> pageRange(int from, int to, int count, const QString& whole) {
  const int first = from > 0 ? from : 1;
  const int last = to > 0 ? to : count;
  if (from <= 0 && to <= 0) return {first, last};
  if (first > last)
    throw Exception(
        QStringLiteral("A página inicial (%1) é maior que a final (%2).").arg(first).arg(last));
  if (last > count)
    throw Exception(QStringLiteral("A página %1 não existe: %2 tem %3.")
                        .arg(last)
                        .arg(whole)
                        .arg(count == 1 ? QStringLiteral("1 página")
                                        : QStringLiteral("%1 páginas").arg(count)));
  return {first, last};
}

}  // namespace vcl
