#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace {

struct GenRun {
  int exitCode;
  QString errors;
};

GenRun generate(const QString& definitions) {
  QTemporaryDir dir;
  const QString file = dir.filePath("Unit.contract");
  std::ofstream(file.toStdString()) << definitions.toStdString();
  QProcess p;
  p.start(NV_CONTRACT_GEN, {dir.filePath("out"), file});
  p.waitForFinished();
  return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
}

TEST(ContractGen, RejectsBadDefinitionsWithTheirLine) {
  struct Case {
    const char* definitions;
    const char* message;
  };
  const Case cases[] = {
      {"unit U\nclass A\nprop x string [ox]\n", "Unit.contract:3: unknown flag letter x"},
      {"unit U\nclass A\nprop x Missing\n", "Unit.contract:3: unknown type Missing"},
      {"unit U\nprop x string\n", "Unit.contract:2: prop outside a class"},
      {"unit U\nclass A\nclass A\n", "Unit.contract:3: type A defined twice"},
      {"unit U\nclass A\nprop x string items=y\n", "items= on a property that is no array"},
      {"unit U\nregister B A\nclass A\nelement B base=A\n",
       "B is registered before its type class A"},
      {"unit U\nclass A\nregister A A\n", "registered twice: A"},
      {"unit U\nclass A ns=NOPE\n", "unknown namespace NOPE"},
      {"unit U\nenum E\n", "enum E has no value"},
      {"unit U\nop x\n", "op outside an interface"},
      {"class A\n", "no unit line"},
  };
  for (const Case& c : cases) {
    const GenRun run = generate(c.definitions);
    EXPECT_EQ(run.exitCode, 1) << c.definitions;
    EXPECT_TRUE(run.errors.contains(c.message))
        << c.definitions << " -> " << run.errors.toStdString();
  }
  EXPECT_EQ(generate("unit U\nclass A\nprop x string [on]\n").exitCode, 0);
}

}  // namespace
