#pragma once

#include <vector>

#include "Translator.h"
#include "zdb/SqlLexer.h"

// Where the translator meets a date with text: the operands of ||, LIKE and the text
// arguments of the text functions. An expression that may be a date by its form is written
// through zdb_date_text, which gives a date the session's text and leaves any other value alone.
namespace zdb {

class DateUnits {
 public:
  // types: the tree's type of each column reference by its last token, where it knows it.
  DateUnits(const std::vector<Token>& toks, const std::vector<int>& match,
            const DateColumn& dateColumn, const std::vector<SqlType>* types = nullptr)
      : t_(toks), match_(match), dateColumn_(dateColumn), types_(types) {}

  // Whether [b, e) may be a date by its form: a column declared DATE wherever its name is,
  // SYSDATE, a function that gives a date, date arithmetic, a parenthesis around one of them.
  bool mayBeDate(int b, int e) const;

  // Which arguments (from 0) of a call to this function are read as text; 0 for none.
  static unsigned textArguments(const Token& name);

  static QString asText(const QString& translated) {
    return QStringLiteral("zdb_date_text(%1)").arg(translated);
  }

 private:
  bool operandMayBeDate(int b, int e) const;
  bool callMayBeDate(const Token& name, int open) const;
  // The argument ranges of the call whose '(' is at open.
  std::vector<std::pair<int, int>> arguments(int open) const;

  const std::vector<Token>& t_;
  const std::vector<int>& match_;
  const DateColumn& dateColumn_;
  const std::vector<SqlType>* types_;
};

}  // namespace zdb
