// A value an INSERT or UPDATE writes meets its column's declared type where it is written, before
// SQLite's affinity reads it: a REAL column would take the text '12.5' as 12.5 and a VARCHAR2 the
// number 1.25 as '1.25', where the server reads the text by the session's number format and
// writes the number as its own text ('1,25'). The column checks' triggers see only what affinity
// left.
#include "StatementWriter.h"

namespace zdb {

QString StatementWriter::stored(const Node* n) {
  const QString value = operand(n);
  // A value past the columns listed goes nowhere: SQLite counts them and refuses.
  if (n->writes < 0) return value;
  const CatalogueTable* table = catalogue_ ? catalogue_(tree_.writtenTable.toUpper()) : nullptr;
  const CatalogueColumn* c = nullptr;
  if (table && !tree_.written.empty())
    c = table->column(tree_.written[size_t(n->writes)]);
  else if (table && size_t(n->writes) < table->columns.size())
    c = &table->columns[size_t(n->writes)];
  if (!c || c->rowId || table->view) return value;
  const SqlType type = typeOf(n);
  const DeclaredType& d = c->declared;
  const bool integer = n->kind == Node::Literal && type == SqlType::Number && n->b >= 0 &&
                       !t_[size_t(n->b)].text.contains(u'.') &&
                       !t_[size_t(n->b)].text.contains(u'e') &&
                       !t_[size_t(n->b)].text.contains(u'E');
  switch (d.kind) {
    case DeclaredType::Integer:
      // The server's INTEGER is NUMBER(38): rounded to a whole number.
      if (integer) break;
      return QStringLiteral("zdb_cast_number(%1, 38, 0)").arg(value);
    case DeclaredType::Number:
    case DeclaredType::Float:
      if (type == SqlType::Number) break;
      return QStringLiteral("zdb_nls_number(%1)").arg(value);
    case DeclaredType::Varchar:
      if (type == SqlType::Text) break;
      return QStringLiteral("zdb_stored_text(%1, 0, %2)").arg(value).arg(type == SqlType::Date);
    case DeclaredType::Char:
      return QStringLiteral("zdb_stored_text(%1, %2, %3)")
          .arg(value)
          .arg(d.length)
          .arg(type == SqlType::Date);
    default:
      break;
  }
  return value;
}

}  // namespace zdb
