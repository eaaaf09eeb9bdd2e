#pragma once

#include "report/PageStore.h"

#include <QString>

namespace report {

// A report archive: the laid-out pages of a report kept in a file, so they can be seen and
// printed again later exactly as they were, without the data they came from.
inline constexpr const char* kArchiveFormat = "RAF";
inline constexpr const char* kArchiveSuffix = "raf";

// Pages `from`..`to` (1-based, 0 for all) into `fileName`, replaced whole or not at all.
void writeArchive(const PageStore& pages, const QString& fileName, int from = 0, int to = 0);
// The pages of an archive; raises Exception for a file that is missing, of another kind,
// from a newer version or cut short.
PageStore readArchive(const QString& fileName);

}  // namespace report
