#include "ReportFixtures.h"

#include <gtest/gtest.h>

using namespace report;
using namespace reporttest;

TEST(Layout, SmokeDump) {
  GroupedReport g;
  g.add("T1", "A1", 10);
  g.add("T1", "A1", 5);
  g.add("T1", "A2", 7);
  g.add("T2", "A3", 1.5);
  const QString dump = g.report.dump();
  std::cout << dump.toStdString();
  EXPECT_EQ(g.report.pageCount(), 1);
}
