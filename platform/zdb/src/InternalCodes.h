#pragma once

namespace zdb {

// Server codes only the engine itself raises.
enum InternalErrorCode : int {
  kTooLong = 1489,           // result of string concatenation is too long
  kMissingExpression = 936,  // missing expression
  kNoPrivilege = 1031,       // insufficient privileges
  kUnimplemented = 3001,     // unimplemented feature
};

}  // namespace zdb
