// The declared types of a query's columns, from its typed tree and the catalogue.
#include "Catalogue.h"
#include "KeywordSet.h"

namespace zdb {

namespace {

DeclaredType itemType(const Select* s, size_t k, const std::vector<Token>& toks,
                      const Catalogue& catalogue, int depth);

// A column's declaration where the tree reads it from a table or a derived table.
DeclaredType columnDeclared(const Node* n, const Select* s, const std::vector<Token>& toks,
                            const Catalogue& catalogue, int depth) {
  const Token& w = toks[size_t(n->at)];
  const QString name = w.kind == TokKind::QIdent ? w.value() : upperName(w.text);
  for (const FromItem& f : s->from) {
    if (!n->qualifier.isEmpty() &&
        !(n->qualifier == f.alias || (f.alias.isEmpty() && n->qualifier == f.table)))
      continue;
    if (f.sub) {
      const Select* b = f.sub->blocks.empty() ? nullptr : f.sub->blocks[0];
      for (size_t k = 0; b && k < b->items.size(); ++k)
        if (b->items[k].second == name) return itemType(b, k, toks, catalogue, depth + 1);
      continue;
    }
    const CatalogueTable* t = catalogue ? catalogue(f.table) : nullptr;
    if (const CatalogueColumn* c = t ? t->column(name) : nullptr) return c->declared;
  }
  return DeclaredType::of(n->type);
}

DeclaredType itemType(const Select* s, size_t k, const std::vector<Token>& toks,
                      const Catalogue& catalogue, int depth) {
  const Node* n = s->items[k].first;
  if (n->kind == Node::Column && n->parens == 0 && n->at >= 0 && depth < 64) {
    const DeclaredType d = columnDeclared(n, s, toks, catalogue, depth);
    if (d.type() == n->type || n->type == SqlType::Unknown) return d;
  }
  return DeclaredType::of(n->type);
}

}  // namespace

std::vector<DeclaredType> queryColumns(const Query* q, const std::vector<Token>& toks,
                                       const Catalogue& catalogue) {
  std::vector<DeclaredType> out;
  if (!q || q->blocks.empty()) return out;
  for (size_t k = 0; k < q->blocks[0]->items.size(); ++k) {
    DeclaredType d;
    for (const Select* b : q->blocks) {
      if (k >= b->items.size() || b->items[k].first->kind == Node::Star) break;
      d = itemType(b, k, toks, catalogue, 0);
      if (d.kind != DeclaredType::None) break;
    }
    out.push_back(d);
  }
  return out;
}

}  // namespace zdb
