#include <gtest/gtest.h>

#include "testsupport/Golden.h"

TEST(Golden, MatchesAndReportsDifferences) {
  EXPECT_TRUE(
      testsupport::compareWithGolden("tests/support/golden/sample.txt", "a\nb\n").isEmpty());
  const QString diff = testsupport::compareWithGolden("tests/support/golden/sample.txt", "a\nc\n");
  EXPECT_TRUE(diff.contains("line 2")) << diff.toStdString();
}

TEST(Golden, MissingReferenceFails) {
  EXPECT_FALSE(testsupport::compareWithGolden("tests/support/golden/none.txt", "x").isEmpty());
}
