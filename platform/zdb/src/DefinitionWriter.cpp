// The tables, views and indexes the database folders and the tests make, change and drop,
// written for SQLite from their definitions: the server's types as declared (the catalogue reads
// them back), CHAR compared blank-padded, a view's column types kept in a comment, CREATE TABLE
// ... AS declaring its query's types, ALTER TABLE ... ADD one column a statement.
#include "Catalogue.h"
#include "SqlNames.h"
#include "StatementWriter.h"

namespace zdb {

QStringList StatementWriter::definition() {
  const Definition& d = tree_.definition;
  const bool own =
      d.named.written.size() != d.named.table.size() && sessionTable(d.named.written.toLower());
  const QString name = own ? tableName(d.named) : definedName(d.named.nameAt);
  switch (tree_.verb) {
    case SqlTree::Verb::DropTable:
      return {QLatin1String("DROP TABLE ") + name};
    case SqlTree::Verb::DropView:
      return {QLatin1String("DROP VIEW ") + name};
    case SqlTree::Verb::DropIndex:
      return {QLatin1String("DROP INDEX ") + name};
    case SqlTree::Verb::AlterRename:
      return {QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3")
                  .arg(name, definedName(d.names[0]), definedName(d.names[1]))};
    case SqlTree::Verb::AlterDrop:
      return {QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(name, definedName(d.names[0]))};
    case SqlTree::Verb::AlterAdd: {
      QStringList out;
      for (const ColumnDefinition& c : d.columns) {
        QString s = QLatin1String("ALTER TABLE ") + name + QLatin1String(" ADD COLUMN ");
        columnDefinition(c, s);
        out << s;
      }
      return out;
    }
    case SqlTree::Verb::CreateIndex: {
      QString s = d.unique ? QLatin1String("CREATE UNIQUE INDEX ") : QLatin1String("CREATE INDEX ");
      s += name + QLatin1String(" ON ") + tableName(d.table) + QLatin1String(" (");
      for (size_t k = 0; k < d.keys.size(); ++k) {
        if (k) s += QLatin1String(", ");
        s += operand(d.keys[k].key);
        if (d.keys[k].desc) s += QLatin1String(" DESC");
      }
      return {s + u')'};
    }
    case SqlTree::Verb::CreateView: {
      // A view's columns keep the types its query's tree gives them, read back by the catalogue.
      // SQLite has no CREATE OR REPLACE: the view is dropped first, in the same block.
      QString s = QLatin1String("CREATE VIEW ") + name + u' ' +
                  viewTypesComment(queryColumns(tree_.top, t_, catalogue_));
      if (!d.names.empty()) s += QLatin1String(" (") + names(d.names) + u')';
      s += QLatin1String(" AS ");
      query(tree_.top, s);
      if (d.orReplace) return {QLatin1String("DROP VIEW IF EXISTS ") + name, s};
      return {s};
    }
    case SqlTree::Verb::CreateTableAs: {
      // The columns declared as the query gives them, then its rows.
      const QString created = createdTable();
      QString rows =
          (created.isEmpty() ? QLatin1String("CREATE TABLE ") + name + QLatin1String(" AS ")
                             : QLatin1String("INSERT INTO ") + name + u' ');
      query(tree_.top, rows);
      if (created.isEmpty()) return {rows};
      return {created, rows};
    }
    default:
      break;
  }
  QString s = QLatin1String("CREATE TABLE ") + name + QLatin1String(" (");
  for (size_t k = 0; k < d.columns.size(); ++k) {
    if (k) s += QLatin1String(", ");
    columnDefinition(d.columns[k], s);
  }
  for (const Constraint& k : d.constraints) {
    s += QLatin1String(", ");
    constraint(k, s);
  }
  return {s + u')'};
}

void StatementWriter::columnDefinition(const ColumnDefinition& c, QString& out) {
  out += definedName(c.nameAt) + u' ' + c.type;
  // A CHAR column compares blank-padded, as the server compares CHAR values.
  if (c.blankPadded) out += QLatin1String(" COLLATE RTRIM");
  if (c.defaultValue) out += QLatin1String(" DEFAULT (") + node(c.defaultValue) + u')';
  if (c.notNull) out += QLatin1String(" NOT NULL");
  for (const Constraint& k : c.constraints) {
    out += u' ';
    constraint(k, out);
  }
}

void StatementWriter::constraint(const Constraint& k, QString& out) {
  if (k.nameAt >= 0) out += QLatin1String("CONSTRAINT ") + definedName(k.nameAt) + u' ';
  const QString columns =
      k.columns.empty() ? QString() : QLatin1String(" (") + names(k.columns) + u')';
  switch (k.kind) {
    case Constraint::PrimaryKey:
      out += QLatin1String("PRIMARY KEY") + columns;
      return;
    case Constraint::Unique:
      out += QLatin1String("UNIQUE") + columns;
      return;
    case Constraint::Check:
      out += QLatin1String("CHECK (") + node(k.check) + u')';
      return;
    case Constraint::References:
      if (!columns.isEmpty()) out += QLatin1String("FOREIGN KEY") + columns + u' ';
      out += QLatin1String("REFERENCES ") + tableName(k.parent);
      if (!k.parentColumns.empty()) out += QLatin1String(" (") + names(k.parentColumns) + u')';
      if (k.onDelete == 'C') out += QLatin1String(" ON DELETE CASCADE");
      if (k.onDelete == 'N') out += QLatin1String(" ON DELETE SET NULL");
      return;
  }
}

QString StatementWriter::createdTable() {
  const std::vector<DeclaredType> types = queryColumns(tree_.top, t_, catalogue_);
  const Select* first = tree_.top->blocks.empty() ? nullptr : tree_.top->blocks[0];
  // Where a column is not known by name and type here (a *, an expression without alias),
  // SQLite's own CREATE TABLE ... AS names and declares it.
  if (!first || first->items.size() != types.size()) return QString();
  QStringList columns;
  for (size_t k = 0; k < types.size(); ++k) {
    const QString& column = first->items[k].second;
    if (column.isEmpty() || types[k].kind == DeclaredType::None) return QString();
    QString decl = types[k].decl();
    if (types[k].kind == DeclaredType::Char) decl += QLatin1String(" COLLATE RTRIM");
    columns << sqlNames::quoted(column) + u' ' + decl;
  }
  return QStringLiteral("CREATE TABLE %1 (%2)")
      .arg(definedName(tree_.definition.named.nameAt), columns.join(QStringLiteral(", ")));
}

}  // namespace zdb
