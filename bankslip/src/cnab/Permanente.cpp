#include "cnab/Permanente.h"

#include <QSet>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace bankslip::cnab {

namespace {

constexpr qsizetype kMaisLongo = 64;
constexpr qsizetype kBloco = 4096;

struct Pool {
  std::mutex mutex;
  QSet<QString> textos;  // each over the pool's own characters
  std::vector<std::unique_ptr<char16_t[]>> blocos;
  qsizetype usados = kBloco;  // in the last block
  qsizetype total = 0;
};

// Never freed: its texts outlive every title that holds them.
Pool& ThePool() {
  static Pool* const pool = new Pool;
  return *pool;
}

}  // namespace

QString Permanente(const QString& texto) {
  // Empty, or already a text no count keeps (a literal, or one of these: no capacity of its own).
  if (texto.isEmpty() || texto.size() > kMaisLongo || texto.capacity() == 0) return texto;
  Pool& p = ThePool();
  std::lock_guard lock(p.mutex);
  if (const auto it = p.textos.constFind(texto); it != p.textos.cend()) return *it;
  const qsizetype n = texto.size();
  if (p.total + n > kPermanentes) return texto;
  if (p.usados + n > kBloco) {
    p.blocos.push_back(std::make_unique<char16_t[]>(size_t(kBloco)));
    p.usados = 0;
  }
  char16_t* at = p.blocos.back().get() + p.usados;
  std::copy_n(texto.utf16(), n, at);
  p.usados += n;
  p.total += n;
  const QString permanente = QString::fromRawData(reinterpret_cast<const QChar*>(at), n);
  p.textos.insert(permanente);
  return permanente;
}

}  // namespace bankslip::cnab
