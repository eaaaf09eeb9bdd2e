#pragma once

#include <QStringList>

#include "zdb/Export.h"

namespace zdb {

// The server's SQL functions the engine has, upper case in the order of their names: what a
// statement may call besides the ERP's server objects. The aggregates the engine lacks
// (STDDEV, MEDIAN, ...) are among them: the server has them, the engine refuses them by name.
ZDB_EXPORT QStringList functionNames();
// Those of them the engine computes.
ZDB_EXPORT QStringList computedFunctionNames();

}  // namespace zdb
