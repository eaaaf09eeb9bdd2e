// Statements as a plug-in sends them: translated, prepared, every parameter bound, stepped. A
// refusal is a zdb::Error; anything else is a finding. Each input runs in a transaction rolled
// back after it, on the fixture database of the tests.
#include <cstddef>
#include <cstdint>

#include "zdb/Connection.h"
#include "zdb/Erp.h"

namespace {

std::unique_ptr<zdb::Connection>& conn() {
  static std::unique_ptr<zdb::Connection> c;
  static int uses = 0;
  // A fresh fixture now and then: committed input must not wear the data away for good.
  if (!c || ++uses % 2000 == 0)
    c = zdb::erp::openFixture({"companies", "teams", "commission", "received", "freight"},
                              QStringLiteral("ana"));
  return c;
}

const QVariant kValues[] = {QVariant(1), QVariant(QStringLiteral("15/03/2026")), QVariant(2.5),
                            QVariant(QString()), QVariant(QStringLiteral("abc"))};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 16 * 1024) return 0;
  zdb::Connection& c = *conn();
  const QString sql = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  try {
    c.beginTransaction();
  } catch (const zdb::Error&) {
    c.rollback();
    return 0;
  }
  try {
    zdb::Statement st = c.prepare(sql);
    for (int i = 0; i < st.paramCount(); ++i)
      st.bind(i, kValues[(size + size_t(i)) % std::size(kValues)]);
    for (int rows = 0; rows < 100 && st.step(); ++rows)
      for (int k = 0; k < st.columnCount(); ++k)
        st.value(k);
  } catch (const zdb::Error&) {
  }
  c.rollback();
  return 0;
}
