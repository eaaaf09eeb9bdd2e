#pragma once

// libzdb is the one library shared by the host and every plug-in: only what carries this
// macro is visible outside it.
#define ZDB_EXPORT __attribute__((visibility("default")))
