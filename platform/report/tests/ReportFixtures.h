#pragma once

#include "report/Report.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace reporttest {

// "page:band" for every band placed, in order: the shape of a layout at a glance.
QStringList bandsPlaced(const report::PageStore& store);
// Texts of one page (1-based), in drawing order.
QStringList textsOn(const report::PageStore& store, int page);
// Top of the n-th placement of a band on a page, -1 when absent.
double bandTop(const report::PageStore& store, int page, const QString& band, int nth = 0);

// A small grouped report: teams and agents with amounts, sums per agent and per team.
struct GroupedReport {
  report::MemoryPipeline rows{{"TEAM", "AGENT", "AMOUNT", "RATES"}};
  report::Report report{"grouped"};
  report::Group* team = nullptr;
  report::Group* agent = nullptr;

  // `detailHeight` px per row, A4 portrait with 10 mm margins, page header 40 px, footer 20 px.
  explicit GroupedReport(double detailHeight = 20);
  void add(const QString& team, const QString& agent, double amount, int rates = 1);
};

}  // namespace reporttest
