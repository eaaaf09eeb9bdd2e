#pragma once

#include "textprint/Job.h"

#include <QByteArray>
#include <QChar>

namespace textprint {

// The job as an ESC/P printer stream: reset, IBM 850 assigned to character table 1 (ESC ( t)
// and that table selected (ESC t 1), line spacing (ESC 2 for 6 lpi, ESC 0 for 8), the form
// length in lines (ESC C n); per row each stretch of characters of one pitch at its absolute
// position in 1/60 inch (ESC $), 10 cpi as pica (ESC P, DC2) and 17 cpi as condensed pica
// (ESC P, SI), placed again within a stretch before a character would print half a column off
// the grid; CR LF after each row and FF after each page.
QByteArray escpStream(const Job& job);

// The byte of a character in the printer's code page: IBM 850 where it has the character,
// else the letter without its accent, else '?'.
char toCodePage850(QChar c);

}  // namespace textprint
