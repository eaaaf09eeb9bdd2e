/*
 * Checks where an exception thrown inside guarded code ends up: in Application->OnException when
 * one is set, in an error box when none is set or the handler itself throws, and nowhere when it
 * is an abort. The handler is shared by the whole process, so the tests that install one put
 * nullptr back at their end, and a ScopedDialogRecorder collects the boxes that would have opened.
 * The last test covers the wait cursor, which stack unwinding must undo.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <stdexcept>

#include "vcl/Application.h"
#include "vcl/Buttons.h"
#include "vcl/DialogRecorder.h"
#include "vcl/Forms.h"
#include "vcl/Guard.h"

namespace {

// The handler captures this, so TearDown has to drop it before the fixture dies; a later exception
// would otherwise append to a destroyed list.
struct HandlerFixture : ::testing::Test {
  QStringList seen;
  vcl::ScopedDialogRecorder dialogs;
  void SetUp() override {
    Application->OnException = [this](TObject*, const Exception& e) { seen << e.Message; };
  }
  void TearDown() override { Application->OnException = nullptr; }
};

TEST_F(HandlerFixture, ExceptionsReachTheHandlerAbortIsSilent) {
  struct Case {
    std::function<void()> raise;
    QString expected;  // empty: nothing reaches the handler
  };
  // A standard exception arrives with its what() text, and a thrown value that carries no text,
  // such as 42, as "Unknown exception". An abort is tried both thrown directly and through
  // Abort().
  const Case cases[] = {
      {[] { throw Exception("Falhou"); }, "Falhou"},
      {[] { throw EDatabaseError("ORA-01476: divisor is equal to zero"); },
       "ORA-01476: divisor is equal to zero"},
      {[] { throw std::runtime_error("std failure"); }, "std failure"},
      {[] { throw 42; }, "Unknown exception"},
      {[] { throw EAbort(); }, ""},
      {[] { Abort(); }, ""},
  };
  for (const Case& c : cases) {
    seen.clear();
    vcl::guarded(nullptr, c.raise);
    EXPECT_EQ(seen, c.expected.isEmpty() ? QStringList() : QStringList{c.expected});
  }
  EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(HandlerFixture, AClickThatFailsNeverLeavesTheEventLoop) {
  TForm form(nullptr);
  auto* button = new TSpeedButton(&form, "B_Visualiza", "&Visualiza");
  TObject* sender = nullptr;
  // Replaces the fixture's handler so that the sender is captured too; TearDown still clears it.
  Application->OnException = [&](TObject* s, const Exception& e) {
    sender = s;
    seen << e.Message;
  };
  button->OnClick = [](TObject*) { throw Exception("sem dados"); };
  button->click();  // a real click through Qt's signal
  EXPECT_EQ(seen, QStringList{"sem dados"});
  EXPECT_EQ(sender, button);
  button->OnClick = [](TObject*) { Abort(); };
  button->click();
  // Still 1 and not 2: the aborted click adds nothing to the message of the first one.
  EXPECT_EQ(seen.size(), 1);
}

TEST(GuardDefault, WithoutAHandlerTheDefaultErrorBoxShowsIt) {
  vcl::ScopedDialogRecorder dialogs;
  Application->OnException = nullptr;
  vcl::guarded(nullptr, [] { throw Exception("antes do DBSync"); });
  ASSERT_EQ(dialogs.asked().size(), 1u);
  EXPECT_EQ(dialogs.last().type, mtError);
  EXPECT_EQ(dialogs.last().text, "antes do DBSync");
}

TEST(GuardDefault, AFailingHandlerFallsBackToTheDefaultBox) {
  vcl::ScopedDialogRecorder dialogs;
  Application->OnException = [](TObject*, const Exception&) { throw Exception("handler broke"); };
  EXPECT_NO_THROW(vcl::guarded(nullptr, [] { throw Exception("original"); }));
  ASSERT_EQ(dialogs.asked().size(), 1u);
  // The box shows the first exception, not "handler broke", so the user still learns what failed.
  EXPECT_EQ(dialogs.last().text, "original");
  Application->OnException = nullptr;
}

TEST(GuardDefault, ExportGuardSwallowsEverything) {
  vcl::ScopedDialogRecorder dialogs;
  int handled = 0;
  Application->OnException = [&](TObject*, const Exception&) { ++handled; };
  EXPECT_NO_THROW(vcl::exportGuard([] { throw std::logic_error("x"); }));
  EXPECT_EQ(handled, 1);
  Application->OnException = nullptr;
}

TEST(CursorGuard, HourglassIsRestoredWhenAnExceptionLeaves) {
  try {
    // Declared inside the try block so that its destructor has run before the two checks after the
    // catch.
    TCursorGuard wait;
    EXPECT_EQ(vcl::screenCursor(), crHourGlass);
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    throw Exception("x");
  } catch (const Exception&) {
  }
  EXPECT_EQ(vcl::screenCursor(), crDefault);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
