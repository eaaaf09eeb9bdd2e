#pragma once

#include "soap/Journal.h"

#include <QString>
#include <QStringList>

#include <span>
#include <string_view>

// The two reports of contract-journal, from a journal filled by the unit list.
namespace contractjournal {

// The kinds of registration call, in the order the summary prints their counts.
const QStringList& CallKinds();

// One call per line: "<sequence> <unit> <call> changed|ignored".
QString FullReport(const soap::Journal& journal);
// One line per unit of the list: "<unit> <total> <Kind>=<count> ..." for every kind.
QString SummaryReport(const soap::Journal& journal, const QStringList& units);

}  // namespace contractjournal
