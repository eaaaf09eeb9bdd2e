#pragma once

#include <QString>
#include <QStringView>

namespace bankslip {

// A value as a message quotes it: its first 40 characters, and "..." when it has more. A
// message stays readable whatever the value (a whole file pasted into a field).
inline QString Citar(QStringView valor) {
  constexpr qsizetype kMaximo = 40;
  if (valor.size() <= kMaximo) return valor.toString();
  qsizetype n = kMaximo;
  // Not between the two halves of a character.
  if (valor[n - 1].isHighSurrogate()) --n;
  return valor.first(n).toString() + QStringLiteral("...");
}

}  // namespace bankslip
