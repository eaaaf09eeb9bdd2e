// The slip preview of each slip face, checked as a person sees it (testsupport/CheckWindow.h):
// its boxes' titles and the beneficiary read on the screen as the preview opens.
#include "SlipFixture.h"
#include "bankslip/forms/fvlCobrancaSaidaBoleto.h"
#include "testsupport/CheckWindow.h"

namespace bankslip::forms::tests {
namespace {

class Layout : public SlipFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(Layout, WholeAndReadable) {
  const auto titulo = Titulo(GetParam());
  const QStringList faults =
      testsupport::checkWindow(QStringLiteral("PreviewWindow"), [&] { Visualizar(*titulo); }, {},
                               {"Local de Pagamento", "Beneficiário", "FRIGORÍFICO NORTE LTDA"});
  EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// A bank of each face: the common one, bank 104's own, and placeholder logos.
INSTANTIATE_TEST_SUITE_P(SlipFaces, Layout, ::testing::Values("341", "104", "356", "399"));

}  // namespace
}  // namespace bankslip::forms::tests
