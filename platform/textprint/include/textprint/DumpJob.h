#pragma once

#include "textprint/Job.h"

#include <QString>

namespace textprint {

// The job as text for golden files: its settings, then per page one line per run, sorted by
// row, column and call order: row, column, alignment (L/R), pitch (def/10/17) and |text|.
QString dumpJob(const Job& job);

// The job for people: each page as rows of the 17-cpi grid under a column ruler, with every
// character in the column where it starts.
QString renderGrid(const Job& job);

}  // namespace textprint
