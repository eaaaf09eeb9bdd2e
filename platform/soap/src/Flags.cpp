/*
 * Translates flag words to letters and back through one shared table, so both directions agree,
 * and turns option values into their names.
 */
#include "soap/Flags.h"

#include <array>
#include <utility>

namespace soap {

namespace {
// The order here is the order FlagLetters prints, which is not that of the bits: 0xC6 comes out as
// "nury", since n (0x4) stands before u (0x2) and r (0x80) before y (0x40).
constexpr std::array<std::pair<char, uint32_t>, 9> kLetters{{{'o', flagOptional},
                                                             {'n', flagNillable},
                                                             {'u', flagUnbounded},
                                                             {'q', flagUnqualified},
                                                             {'a', flagAttribute},
                                                             {'t', flagText},
                                                             {'r', flagRef},
                                                             {'y', flagAny},
                                                             {'Q', flagQualified}}};
}  // namespace

// Order and repeats do not matter, "un" and "nuu" both give 0x6, but case does: q is 0x8 and Q is
// 0x100. Empty letters succeed with 0.
bool FlagsFromLetters(std::string_view letters, uint32_t& flags) {
  uint32_t result = 0;
  for (char c : letters) {
    bool found = false;
    for (const auto& [letter, bit] : kLetters) {
      if (letter == c) {
        result |= bit;
        found = true;
        break;
      }
    }
    if (!found) {
      flags = 0;
      return false;
    }
  }
  flags = result;
  return true;
}

// Bits without a letter are left out, so 0 gives an empty text.
QString FlagLetters(uint32_t flags) {
  QString text;
  for (const auto& [letter, bit] : kLetters) {
    if (flags & bit) text += QLatin1Char(letter);
  }
  return text;
}

QString InvokeOptionName(TIntfInvokeOption option) {
  switch (option) {
    case ioDefault:
      return QStringLiteral("ioDefault");
    case ioDocument:
      return QStringLiteral("ioDocument");
    case ioLiteral:
      return QStringLiteral("ioLiteral");
    case ioHasDefaultSOAPAction:
      return QStringLiteral("ioHasDefaultSOAPAction");
    case ioHasReturnParamNames:
      return QStringLiteral("ioHasReturnParamNames");
    case ioHasNamespace:
      return QStringLiteral("ioHasNamespace");
  }
  // Reached by combined options: ioDocument | ioLiteral prints as "3".
  return QString::number(int(option));
}

QString MultiRefOptionName(MultiRefOption option) {
  switch (option) {
    case MultiRefOption::Default:
      return QStringLiteral("Default");
    case MultiRefOption::MultiRef:
      return QStringLiteral("MultiRef");
    case MultiRefOption::NoMultiRef:
      return QStringLiteral("NoMultiRef");
  }
  return {};
}

}  // namespace soap
