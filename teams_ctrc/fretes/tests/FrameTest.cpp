/*
 * Tests what surrounds the layouts: page order, closing the job, reopening the list, and the
 * errors or refusals that come before printing. The tests select bills, change the database or the
 * form, print to a file, then look at the job, that file and the list's rows. A reopened list
 * applies its filters again, so a bill cancelled after the selection tells whether the print
 * reopened it: it is gone only if it did.
 */
#include "TestFretesForm.h"
#include "fretes/U_Fretes_CTRC.h"
#include "fretes/U_Impressao_Frete_CTRC_Miravelo.h"
#include "fretes/U_Impressao_Frete_CTRC_Veldano.h"
#include "rtl/Exceptions.h"
#include "testsupport/FileBytes.h"
#include "vcl/DialogRecorder.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace fretestest;

namespace {

void printMiravelo(TestFretesForm& form) {
  // The routine takes the address of a base class pointer, and a TestFretesForm** does not convert
  // to that, hence this variable.
  TF_Fretes_CTRC* variable = &form;
  ImprimeFreteCTRCMiravelo(&variable);
}

// The host's form on a test database with the fixture's bills.
struct Fixture {
  // Declared before the form, which is built from it: members are destroyed in reverse order, so
  // the database outlives the form.
  testsupport::ErpTestDatabase database;
  TestFretesForm form{database};
  Fixture() { loadFixture(database); }
  // The host changes a bill's state while it prints: a reopened list follows its filters.
  void cancelWhilePrinting(int bill) {
    database.script(
        QString("UPDATE FRETE_CTRC SET SITUACAO = 'C' WHERE SEQUENCIAL_FRETE = %1").arg(bill));
  }
};

}  // namespace

TEST(FreightFrame, BillsPrintInSelectionOrderEachOnItsPageAndTheListReopensWithItsFilters) {
  Fixture f;
  TestFretesForm& form = f.form;
  form.seleciona({102, 101});
  f.cancelWhilePrinting(103);
  // The open list still shows the cancelled bill, so its absence after the print comes from the
  // reopening.
  EXPECT_EQ(form.lista(), (std::vector<int>{101, 102, 103}));
  printMiravelo(form);

  const textprint::Job& job = form.rdprint.Trabalho();
  ASSERT_EQ(job.pages.size(), 2u);
  // On Miravelo's form the second run is the bill number padded to six digits: bill 102 has number
  // 4002, bill 101 has 1234. The selection runs against the list's order, so pages in list order
  // would fail here.
  EXPECT_EQ(job.pages[0].runs.at(1).text, "004002");
  EXPECT_EQ(job.pages[1].runs.at(1).text, "001234");
  // Printed at once, one form feed per bill.
  EXPECT_EQ(testsupport::fileBytes(form.arquivoImpressora()).count('\x0c'), 2);
  EXPECT_EQ(form.lista(), (std::vector<int>{101, 102}));
  EXPECT_FALSE(form.rdprint.Aberto());
}

TEST(FreightFrame, AnEmptySelectionPrintsNothingAndReopensTheList) {
  Fixture f;
  TestFretesForm& form = f.form;
  form.seleciona({});
  f.cancelWhilePrinting(103);
  printMiravelo(form);
  EXPECT_FALSE(QFile::exists(form.arquivoImpressora()));
  EXPECT_FALSE(form.rdprint.Aberto());
  EXPECT_EQ(form.lista(), (std::vector<int>{101, 102}));
}

TEST(FreightFrame, AFailureClosesTheJobReopensTheListAndIsRaisedFirst) {
  struct Case {
    const char* why;
    bool missingField;   // the list has no OBSERVACAO
    bool closeFails;     // the printer file cannot be written
    const char* raised;  // start of the message that leaves the routine
  };
  const Case cases[] = {
      {"missing field", true, false, "Field 'OBSERVACAO' not found"},
      {"missing field, then the close fails too", true, true, "Field 'OBSERVACAO' not found"},
      {"only the close fails", false, true, "Não foi possível gravar o arquivo"},
  };
  for (const Case& c : cases) {
    Fixture f;
    TestFretesForm& form = f.form;
    if (c.missingField) {
      // Must come before seleciona opens the list. The replacement needs this exact spelling in
      // the host's statement; if it is not found, the field stays and the case ends with nothing
      // raised.
      form.fretes.SQL().Clear();
      form.fretes.SQL().Add(QString(sqlListaFretes()).replace(", F.OBSERVACAO", ""));
    }
    // The path fails only when the job is closed and written, so without the missing field both
    // pages are already laid out.
    if (c.closeFails)
      form.rdprint.SetDestino(textprint::Destino::ArquivoImpressora, "/nonexistent/f.prn");
    form.seleciona({101, 102});
    f.cancelWhilePrinting(103);
    try {
      printMiravelo(form);
      ADD_FAILURE() << c.why << ": nothing raised";
    } catch (const Exception& e) {
      EXPECT_TRUE(e.Message.startsWith(c.raised)) << c.why << ": " << e.Message.toStdString();
      // Tells the two failures apart by type: the missing field is a database error, the
      // unwritable file is not. When both occur, the first must not be replaced by the second.
      EXPECT_EQ(dynamic_cast<const EDatabaseError*>(&e) != nullptr, c.missingField) << c.why;
    }
    EXPECT_FALSE(form.rdprint.Aberto()) << c.why;
    EXPECT_EQ(form.lista().size(), 2u) << c.why;  // reopened
    // The missing field stops the first bill: one page, closed and printed as it stood.
    EXPECT_EQ(form.rdprint.Trabalho().pages.size(), c.missingField ? 1u : 2u) << c.why;
  }
}

TEST(FreightFrame, ANullFormVariableOrFormIsAClearErrorNotACrash) {
  TF_Fretes_CTRC* none = nullptr;
  // Covers a null address as well as a valid address whose variable holds null.
  for (TF_Fretes_CTRC** variable : {static_cast<TF_Fretes_CTRC**>(nullptr), &none}) {
    for (auto print : {ImprimeFreteCTRCMiravelo, ImprimeFreteCTRCVeldano}) {
      try {
        print(variable);
        ADD_FAILURE() << "nothing raised";
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message.toStdString(), "A lista de fretes (TF_Fretes_CTRC) não está aberta.");
      }
    }
    EXPECT_THROW(ReabreListaFretes(variable), Exception);
  }
}

TEST(FreightFrame, AListWithoutACompanyIsRefusedBeforePrinting) {
  vcl::ScopedDialogRecorder dialogs;
  dialogs.answer(mrOk);
  Fixture f;
  TestFretesForm& form = f.form;
  form.seleciona({101});
  // Cleared after seleciona, which binds company 1 itself, so the list is open with a bill
  // selected and only the company is lacking.
  form.empresa.key = QVariant();
  printMiravelo(form);
  // Asserted, because last() below needs a recorded dialog.
  ASSERT_EQ(dialogs.asked().size(), 1u);
  EXPECT_EQ(dialogs.last().text.toStdString(),
            "Selecione a empresa na lista de fretes antes de imprimir.");
  EXPECT_TRUE(form.rdprint.Trabalho().pages.empty());
  EXPECT_FALSE(QFile::exists(form.arquivoImpressora()));
}

TEST(FreightFrame, TheFormIsReadFromTheVariableAtEveryAccess) {
  // The host replaces its form between two prints: the second print uses the new one.
  Fixture f;
  TestFretesForm& first = f.form;
  TestFretesForm second(f.database);
  first.seleciona({101});
  second.seleciona({102, 103});
  TF_Fretes_CTRC* variable = &first;
  ImprimeFreteCTRCVeldano(&variable);
  // The address passed stays the same and only the form behind it changes. The first form must
  // keep its single page while the second gets two.
  variable = &second;
  ImprimeFreteCTRCVeldano(&variable);
  EXPECT_EQ(first.rdprint.Trabalho().pages.size(), 1u);
  EXPECT_EQ(second.rdprint.Trabalho().pages.size(), 2u);
}
