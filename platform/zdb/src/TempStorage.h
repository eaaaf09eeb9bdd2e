#pragma once

namespace zdb::tempStorage {

// Puts the engine's file layer under SQLite, once, before the first connection opens. SQLite's
// temporary files (sorts, grouped rows, materialized sub-queries) opened while an interactive
// statement runs are kept in memory and charged to its budget, so a typed criterion that sorts
// gigabytes stops at its bound instead of filling the temporary folder; every other file is the
// system's own, a temporary one told apart when its disk is full.
void install();

// The 8 KB blocks a temporary file could not grow by since the last call (0: none); clears it.
int takeFull();

}  // namespace zdb::tempStorage
