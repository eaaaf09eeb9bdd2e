/*
 * Runs the contract generator as a separate program on small definitions in a temporary directory,
 * and judges it by its exit code, its error text and the C++ it writes. Expected exit codes are 0
 * for a finished run, 1 for bad definitions and 2 for a bad command line. Tests that need just an
 * output directory and an input file share one helper; those that need other arguments start the
 * process themselves. Generated sources are searched as text, so the patterns depend on the exact
 * spelling and spacing of the output.
 */
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace {

struct GenRun {
  int exitCode;
  QString errors;
};

// The temporary directory is deleted on return, so the generated source has to be read in here.
// That file is named after the unit, so definitions passed with a source pointer must name the
// unit U. If it can't be opened, the caller's string stays as it was.
GenRun generate(const QString& definitions, QString* source = nullptr) {
  QTemporaryDir dir;
  const QString file = dir.filePath("Unit.contract");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the generator opens it.
  std::ofstream(file.toStdString()) << definitions.toStdString();
  QProcess p;
  p.start(NV_CONTRACT_GEN, {dir.filePath("out"), file});
  p.waitForFinished();
  if (source) {
    QFile f(dir.filePath("out/U.cpp"));
    if (f.open(QIODevice::ReadOnly)) *source = QString::fromUtf8(f.readAll());
  }
  return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
}

TEST(ContractGen, RejectsBadDefinitionsWithTheirLine) {
  struct Case {
    const char* definitions;
    const char* message;
  };
  // Lines count from 1, so a fault in the third statement reads Unit.contract:3; messages without
  // that prefix leave the position unchecked. The row with register B A declares A before B and is
  // refused for the order in its register line.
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
      {"unit U\nclass A\nprop x string\nprop x int\n", "Unit.contract:4: property x twice"},
      {"unit U\nenum E\nvalue a\nvalue a\n", "enum E repeats a value"},
      {"unit U\ninterface I ns=WCF\nop f\nparam a int\nparam a int\n", "parameter a twice"},
      // A statement short of words shows its own usage.
      {"unit U\nclass\n", "Unit.contract:2: usage: class <Name> [base=]"},
      {"unit U\nclass A2\nelement\n", "Unit.contract:3: usage: element <Name> base="},
      {"unit U\narray A of\n", "Unit.contract:2: usage: array <Name> of <Element>"},
      {"unit U\ntypedef T of\n", "Unit.contract:2: usage: typedef <Name> of string"},
  };
  for (const Case& c : cases) {
    const GenRun run = generate(c.definitions);
    EXPECT_EQ(run.exitCode, 1) << c.definitions;
    EXPECT_TRUE(run.errors.contains(c.message))
        << c.definitions << " -> " << run.errors.toStdString();
  }
  // The first row's statement with valid flag letters passes, so the exit code 1 above comes from
  // the faults and not from the brevity of these texts.
  EXPECT_EQ(generate("unit U\nclass A\nprop x string [on]\n").exitCode, 0);
}

TEST(ContractGen, ExplicitRegistrationOrderAndBlocks) {
  QString source;
  const GenRun run = generate(
      "unit U\nns \"urn:u\"\nclass B2 xml=B\nelement B base=B2\nenum E\nvalue x\n"
      "array ArrayOfB of B2\nblock First\nregister E B2\nblock Second\nregister ArrayOfB B\n",
      &source);
  ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
  QStringList order;
  const qsizetype from = source.indexOf("services::TypeDesc types[]");
  QRegularExpression entry(R"(\{&typeinfo::(\w+), services::TypeRegistration::(\w+))");
  for (auto it = entry.globalMatch(source.mid(from)); it.hasNext();) {
    const auto m = it.next();
    order << m.captured(1) + ":" + m.captured(2);
  }
  // The order is that of the register lines, not of the declarations, which run B2, B, E,
  // ArrayOfB. The enumeration and the array become XSInfo, the class and the element XSClass.
  EXPECT_EQ(order, (QStringList{"E:XSInfo", "B2:XSClass", "ArrayOfB:XSInfo", "B:XSClass"}));
  // A block is written as its name, the index of its first entry and its count: First takes
  // entries 0 and 1, Second entries 2 and 3.
  EXPECT_TRUE(source.contains(R"({"First", 0, 2})"));
  EXPECT_TRUE(source.contains(R"({"Second", 2, 2})"));
  EXPECT_TRUE(source.contains(R"("B2", "B", {}})"));  // the XML name as the external name
}

// With type sources, the classes' code leaves the main source for slices of about equal size;
// interfaces and descriptors stay.
TEST(ContractGen, TypeSourcesSliceTheTypes) {
  QTemporaryDir dir;
  const QString file = dir.filePath("Unit.contract");
  std::ofstream(file.toStdString())
      << "unit U\ninterface I ns=WCF\nop f result=A2\nns \"urn:u\"\n"
         "class A2 xml=A\nprop when dateTime [o]\nprop b string\nprop c string\nelement A base=A2\n"
         "class B2 xml=B\nprop x int\nelement B base=B2\narray ArrayOfA of A2\n";
  QProcess p;
  p.start(NV_CONTRACT_GEN, {"--type-sources", "2", dir.filePath("out"), file});
  p.waitForFinished();
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  auto read = [&](const char* name) {
    QFile f(dir.filePath(QString("out/") + name));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  };
  const QString main = read("U.cpp"), first = read("U_1.cpp"), second = read("U_2.cpp");
  EXPECT_TRUE(main.contains("const soap::TypeInfo I{"));
  EXPECT_TRUE(main.contains("services::TypeDesc types[]"));
  // An empty string would pass this too, and read returns one when a file can't be opened; the two
  // checks before it rule that out.
  EXPECT_FALSE(main.contains("const soap::TypeInfo A2{"));
  EXPECT_TRUE(first.contains("A2::~A2()"));
  QRegularExpression defined(R"(const soap::TypeInfo (\w+)\{)");
  auto names = [&](const QString& source) {
    QStringList out;
    for (auto it = defined.globalMatch(source); it.hasNext();)
      out << it.next().captured(1);
    return out;
  };
  // An element lands in the same slice as its base class, and the two slices read in turn keep the
  // declaration order.
  EXPECT_EQ(names(first), (QStringList{"A2", "A"}));
  EXPECT_EQ(names(second), (QStringList{"B2", "B", "ArrayOfA"}));
}

// Words on the command line that are not a run: the usage and exit code 2, nothing written.
TEST(ContractGen, RefusesABadCommandLine) {
  QTemporaryDir dir;
  const QString file = dir.filePath("Unit.contract");
  std::ofstream(file.toStdString()) << "unit U\nclass A\n";
  const QString out = dir.filePath("out");
  // The last two rows are short of arguments: the option without its number, and an output
  // directory without an input file.
  const QList<QStringList> cases = {
      {"--type-sources", "x", out, file},
      {"--type-sources", "-1", out, file},
      {"--type-sources", "2x", out, file},
      {"--type-sources", "", out, file},
      {"--type-sources"},
      {out},
  };
  for (const QStringList& args : cases) {
    QProcess p;
    p.start(NV_CONTRACT_GEN, args);
    p.waitForFinished();
    const QString errors = QString::fromUtf8(p.readAllStandardError());
    // Qt defines the exit code only for a process that ended normally, so a crash has to be told
    // apart first.
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << args.join(' ').toStdString();
    EXPECT_EQ(p.exitCode(), 2) << args.join(' ').toStdString();
    EXPECT_TRUE(errors.contains("usage: contract-gen [--type-sources N] <output dir>"))
        << errors.toStdString();
    if (args.size() > 1 && args[0] == "--type-sources") {
      EXPECT_TRUE(errors.contains("--type-sources takes a whole number, not '" + args[1] + "'"))
          << errors.toStdString();
    }
    // The rows share one output path, so a directory made by any run so far would show here.
    EXPECT_FALSE(QFile::exists(out));
  }
}

}  // namespace
