#pragma once

// Texts that every title of a return repeats (the beneficiary's name, document and account, the
// portfolio), kept by the library for the rest of the process in a pool of at most kPermanentes
// characters, each text once. A copy of such a text is a plain copy, without the count a shared
// text keeps: that count is an atomic instruction per copy, and on a title just written it
// waits for all of the title's memory. Past the bound, or for a long text, the text itself.

#include <QString>

namespace bankslip::cnab {

inline constexpr qsizetype kPermanentes = 32 * 1024;

QString Permanente(const QString& texto);

}  // namespace bankslip::cnab
