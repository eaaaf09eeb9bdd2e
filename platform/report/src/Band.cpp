#include "report/Band.h"

#include <algorithm>

namespace report {

QString bandKindName(BandKind kind) {
  switch (kind) {
    case BandKind::Title:
      return QStringLiteral("title");
    case BandKind::PageHeader:
      return QStringLiteral("pageHeader");
    case BandKind::ColumnHeader:
      return QStringLiteral("columnHeader");
    case BandKind::GroupHeader:
      return QStringLiteral("groupHeader");
    case BandKind::Detail:
      return QStringLiteral("detail");
    case BandKind::SubDetail:
      return QStringLiteral("subDetail");
    case BandKind::GroupFooter:
      return QStringLiteral("groupFooter");
    case BandKind::PageFooter:
      return QStringLiteral("pageFooter");
    case BandKind::Summary:
      return QStringLiteral("summary");
  }
  return {};
}

Band::Band(BandKind kind, QString name) : m_kind(kind), m_name(std::move(name)) {}
Band::~Band() = default;

void Band::adopt(std::unique_ptr<Element> element) {
  element->m_band = this;
  m_elements.push_back(std::move(element));
}

int Band::indexOf(const Element& element) const {
  for (size_t i = 0; i < m_elements.size(); ++i)
    if (m_elements[i].get() == &element) return int(i);
  return -1;
}

void Band::remove(const Element& element) {
  const int i = indexOf(element);
  if (i >= 0) m_elements.erase(m_elements.begin() + i);
}

void Band::bringToFront(const Element& element) {
  const int i = indexOf(element);
  if (i >= 0) std::rotate(m_elements.begin() + i, m_elements.begin() + i + 1, m_elements.end());
}

void Band::sendToBack(const Element& element) {
  const int i = indexOf(element);
  if (i >= 0) std::rotate(m_elements.begin(), m_elements.begin() + i, m_elements.begin() + i + 1);
}

Element* Band::find(const QString& name) const {
  for (const auto& e : m_elements)
    if (e->name().compare(name, Qt::CaseInsensitive) == 0) return e.get();
  return nullptr;
}

double Band::rightmostEdge() const {
  double edge = 0;
  for (const auto& e : m_elements)
    edge = std::max(edge, e->right());
  return edge;
}

Group::Group(QString name, QString breakField)
    : m_name(std::move(name)), m_breakField(std::move(breakField)) {}

Band& Group::header() {
  if (!m_header) m_header = std::make_unique<Band>(BandKind::GroupHeader, m_name + "Header");
  return *m_header;
}

Band& Group::footer() {
  if (!m_footer) m_footer = std::make_unique<Band>(BandKind::GroupFooter, m_name + "Footer");
  return *m_footer;
}

Band& Section::title() {
  if (!m_title) m_title = std::make_unique<Band>(BandKind::Title, QStringLiteral("Title"));
  return *m_title;
}

Band& Section::detail() {
  if (!m_detail) m_detail = std::make_unique<Band>(BandKind::Detail, QStringLiteral("Detail"));
  return *m_detail;
}

Band& Section::summary() {
  if (!m_summary) m_summary = std::make_unique<Band>(BandKind::Summary, QStringLiteral("Summary"));
  return *m_summary;
}

Group& Section::addGroup(const QString& name, const QString& breakField) {
  m_groups.push_back(std::make_unique<Group>(name, breakField));
  return *m_groups.back();
}

Group* Section::group(const QString& name) const {
  for (const auto& g : m_groups)
    if (g->name().compare(name, Qt::CaseInsensitive) == 0) return g.get();
  return nullptr;
}

Band& Section::addSubDetail(const QString& name) {
  m_subDetails.push_back(std::make_unique<Band>(BandKind::SubDetail, name));
  return *m_subDetails.back();
}

std::vector<Band*> Section::bands() const {
  std::vector<Band*> out;
  if (m_title) out.push_back(m_title.get());
  for (const auto& g : m_groups)
    if (g->headerBand()) out.push_back(g->headerBand());
  if (m_detail) out.push_back(m_detail.get());
  for (const auto& b : m_subDetails)
    out.push_back(b.get());
  for (auto it = m_groups.rbegin(); it != m_groups.rend(); ++it)
    if ((*it)->footerBand()) out.push_back((*it)->footerBand());
  if (m_summary) out.push_back(m_summary.get());
  return out;
}

}  // namespace report
