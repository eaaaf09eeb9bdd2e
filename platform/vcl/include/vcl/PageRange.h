#pragma once

#include <QString>

#include <utility>

namespace vcl {

// The first and last of the pages `from` to `to` of `count` that a print or an export takes
// (`from` 0: from the first; `to` 0: to the last). Pages asked that are not there would print
// nothing, a blank sheet or fewer than asked: refused with an Exception that names the whole as
// `whole` ("o relatório", "o trabalho").
std::pair<int, int> pageRange(int from, int to, int count, const QString& whole);

}  // namespace vcl
