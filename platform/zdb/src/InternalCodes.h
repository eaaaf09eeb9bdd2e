#pragma once

namespace zdb {

// Server codes only the engine itself raises.
enum InternalErrorCode : int {
  kInvalidCharacter = 911,    // invalid character
  kTooLong = 1489,            // result of string concatenation is too long
  kMissingExpression = 936,   // missing expression
  kNoPrivilege = 1031,        // insufficient privileges
  kUnimplemented = 3001,      // unimplemented feature
  kCancelled = 1013,          // user requested cancel of current operation
  kValueTooLarge = 1706,      // user function result value was too large
  kTempFull = 1652,           // unable to extend temp segment
  kWriteFailed = 1114,        // IO error writing block to file
  kOutOfMemory = 4030,        // out of process memory when trying to allocate n bytes
  kSequenceExhausted = 8004,  // sequence exceeds MAXVALUE
};

}  // namespace zdb
