// Return files of every bank with a reader, read as the batch reads a file from disk. A refusal
// is an Exception with its message; anything else (a crash, another exception) is a finding.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

#include "bankslip/BankslipLoad.h"
#include "bankslip/fvlCobrancaBatch.h"
#include "rtl/Exceptions.h"

namespace {

struct Environment {
  Environment() { bankslip::BankslipLoad(); }
  QTemporaryDir dir;
  QString file = QDir(dir.path()).filePath(QStringLiteral("retorno.ret"));
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Environment env;
  QFile f(env.file);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
  f.write(reinterpret_cast<const char*>(data), qint64(size));
  f.close();
  TfvlCobranca c;
  c.NomeArquivo = env.file;
  try {
    if (c.LerRetorno()) {
      // What the batch shows of what it read.
      c.Relatorio();
    }
  } catch (const Exception&) {
  }
  return 0;
}
