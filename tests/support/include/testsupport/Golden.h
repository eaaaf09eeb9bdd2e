#pragma once

#include <QByteArray>
#include <QString>

namespace testsupport {

// Path of a file in the source tree, from a path relative to the project root.
QString sourcePath(const QString& relative);

// Compares `actual` byte for byte with the reference file at `relativePath` (from the project
// root). A missing reference fails. With NV_UPDATE_GOLDEN=1 in the environment the reference is
// rewritten instead, on purpose. Returns an empty string on a match, else a readable diff.
QString compareWithGolden(const QString& relativePath, const QByteArray& actual);

}  // namespace testsupport

// Use as EXPECT_GOLDEN("bankslip/tests/golden/x.txt", bytes);
#define EXPECT_GOLDEN(path, bytes)                                              \
  do {                                                                          \
    const QString nvGoldenDiff = ::testsupport::compareWithGolden(path, bytes); \
    EXPECT_TRUE(nvGoldenDiff.isEmpty()) << nvGoldenDiff.toStdString();          \
  } while (0)
