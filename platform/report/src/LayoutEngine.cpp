#include "LayoutEngine.h"

#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace report {

namespace {

constexpr double kEpsilon = 0.01;

template <class F>
void forEachElement(const Section& section, F&& f) {
  for (Band* b : section.bands())
    for (const auto& e : b->elements())
      f(*e);
}

bool sectionPrintsPageCount(const Section& section) {
  bool found = false;
  forEachElement(section, [&](const Element& e) {
    if (auto* v = dynamic_cast<const SystemVariable*>(&e))
      found |= v->type() == SystemVariable::Type::PageCount ||
               v->type() == SystemVariable::Type::PageSetDesc;
    if (auto* s = dynamic_cast<const SubReport*>(&e)) found |= sectionPrintsPageCount(s->section());
  });
  return found;
}

bool bandPrintsPageCount(const Band* band) {
  if (!band) return false;
  for (const auto& e : band->elements())
    if (auto* v = dynamic_cast<const SystemVariable*>(e.get()))
      if (v->type() == SystemVariable::Type::PageCount ||
          v->type() == SystemVariable::Type::PageSetDesc)
        return true;
  return false;
}

}  // namespace

std::vector<DBCalc*> sectionCalcs(const Section& section) {
  std::vector<DBCalc*> calcs;
  for (Band* b : section.bands())
    for (const auto& e : b->elements())
      if (auto* c = dynamic_cast<DBCalc*>(e.get())) calcs.push_back(c);
  return calcs;
}

bool printsPageCount(const Report& report) {
  return bandPrintsPageCount(report.pageHeaderBand()) ||
         bandPrintsPageCount(report.columnHeaderBand()) ||
         bandPrintsPageCount(report.pageFooterBand()) || sectionPrintsPageCount(report.body());
}

LayoutEngine::LayoutEngine(Report& report, PageStore& store, int knownPageCount, TDateTime when)
    : m_report(report),
      m_store(store),
      m_pageCount(knownPageCount),
      m_when(when),
      m_designDevice(1, 1, QImage::Format_RGB32) {
  // Text is measured on a 96-dpi device, the design resolution.
  const int dotsPerMeter = qRound(kDesignDpi / 0.0254);
  m_designDevice.setDotsPerMeterX(dotsPerMeter);
  m_designDevice.setDotsPerMeterY(dotsPerMeter);
}

const QFontMetricsF& LayoutEngine::metrics(const FontSpec& font) {
  const uint16_t i = m_store.fontIndex(font);
  if (m_metrics.size() <= i) m_metrics.resize(i + 1);
  if (!m_metrics[i])
    m_metrics[i] = std::make_unique<QFontMetricsF>(fontFor(font, kDesignDpi), &m_designDevice);
  return *m_metrics[i];
}

QStringList LayoutEngine::wrapLines(const FontSpec& font, const QString& text, double width,
                                    double& lineHeight) {
  QStringList lines;
  lineHeight = metrics(font).height();
  QString normalised = text;
  normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  for (const QString& paragraph : normalised.split(QLatin1Char('\n'))) {
    if (paragraph.isEmpty()) {
      lines << QString();
      continue;
    }
    QTextLayout layout(paragraph, fontFor(font, kDesignDpi), &m_designDevice);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width);
      lineHeight = std::max(lineHeight, line.height());
      lines << paragraph.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
  }
  return lines;
}

LayoutEngine::~LayoutEngine() {
  for (auto p = m_reading.rbegin(); p != m_reading.rend(); ++p) {
    try {
      (*p)->endReading();
    } catch (...) {
      // The pages are made or the error that stopped them is on its way: this one is not told.
    }
  }
}

Pipeline* LayoutEngine::reading(Pipeline* p) {
  if (p && std::find(m_reading.begin(), m_reading.end(), p) == m_reading.end()) {
    p->beginReading();
    m_reading.push_back(p);
  }
  return p;
}

void LayoutEngine::run() {
  m_store.clear();
  m_metrics.clear();
  Section& body = m_report.body();
  if (Pipeline* p = reading(body.pipeline()); p && !body.printIfEmpty()) {
    p->first();
    if (p->eof()) return;  // nothing to print: no page at all
  }
  newPage(&body);
  layoutSection(body, true);
  finishPage(true);
}

LayoutEngine::Mark LayoutEngine::mark() const {
  const Page& pg = m_store.page(m_page);
  return Mark{m_page, pg.items.size(), pg.bands.size(), m_y};
}

void LayoutEngine::newPage(const Section* titleOf) {
  if (m_page >= 0) finishPage(false);
  const PageSetup& setup = m_report.pageSetup();
  m_store.addPage(setup.paperSize());
  ++m_page;
  m_y = setup.topMargin();
  Band* footer = m_report.pageFooterBand();
  m_limit = setup.paperSize().height() - setup.bottomMargin() -
            (footer && footer->visible() ? footer->height() : 0);
  if (m_page > 0 || m_report.m_firstPageHeader) placeFixed(m_report.pageHeaderBand());
  if (titleOf) placeFixed(titleOf->titleBand());
  placeFixed(m_report.columnHeaderBand());
  m_bodyTop = m_y;
}

void LayoutEngine::finishPage(bool last) {
  Band* footer = m_report.pageFooterBand();
  if (!footer || (last && !m_report.m_lastPageFooter)) return;
  const PageSetup& setup = m_report.pageSetup();
  m_y = setup.paperSize().height() - setup.bottomMargin() - footer->height();
  placeFixed(footer);
}

void LayoutEngine::placeFixed(Band* band) {
  if (!band || !band->visible()) return;
  bool print = true;
  if (band->beforePrint()) band->beforePrint()(*band, print);
  if (!print || !band->visible()) return;
  emitBand(*band, bandHeight(*band));
}

bool LayoutEngine::placeBand(Band* band, const GroupState* footerOf) {
  if (!band || !band->visible()) return false;
  bool print = true;
  if (band->beforePrint()) band->beforePrint()(*band, print);
  if (!print || !band->visible()) return false;
  const double h = bandHeight(*band);
  // A row taller than a whole page would run past its edge: its memo goes on over the next
  // pages instead, starting where the page is now.
  if (band->stretch() && h > m_limit - m_bodyTop + kEpsilon)
    if (const Memo* memo = tallestMemo(*band)) {
      splitBand(*band, *memo);
      return true;
    }
  ensureRoom(h, footerOf);
  emitBand(*band, h);
  return true;
}

const Memo* LayoutEngine::tallestMemo(Band& band) {
  const Memo* tallest = nullptr;
  double most = 0;
  for (const auto& e : band.elements())
    if (auto* m = dynamic_cast<const Memo*>(e.get()); m && m->visible() && m->stretch())
      if (const double h = m->neededHeight(*this); h > most) most = h, tallest = m;
  return tallest;
}

void LayoutEngine::splitBand(Band& band, const Memo& memo) {
  double lineHeight = 0;
  const QStringList lines = wrapLines(memo.font(), memo.text(), memo.width(), lineHeight);
  if (lines.isEmpty() || lineHeight <= 0) return emitBand(band, bandHeight(band));
  qsizetype next = 0;
  bool first = true;
  while (next < lines.size()) {
    const double top = first ? memo.top() : 0;
    // At least one line a page, or a line taller than the page would never be placed.
    if (!first || m_y + top + lineHeight > m_limit + kEpsilon) {
      if (!(m_y <= m_bodyTop + kEpsilon)) newPage();
    }
    const double room = m_limit - m_y - top;
    const qsizetype count = std::clamp<qsizetype>(
        qsizetype(std::floor((room + kEpsilon) / lineHeight)), 1, lines.size() - next);
    MemoPart part;
    part.memo = &memo;
    part.text = lines.mid(next, count).join(QLatin1Char('\n'));
    part.height = double(count) * lineHeight;
    part.first = first;
    part.last = next + count >= lines.size();
    const double height = first ? std::max(band.height(), top + part.height) : part.height;
    emitBand(band, height, &part);
    next += count;
    first = false;
  }
}

double LayoutEngine::bandHeight(Band& band) {
  double h = band.height();
  if (!band.stretch()) return h;
  for (const auto& e : band.elements())
    if (e->visible() && e->kind() != ElementKind::SubReport)
      h = std::max(h, band.height() + e->neededHeight(*this) - e->height());
  return h;
}

void LayoutEngine::emitBand(Band& band, double height, const MemoPart* part) {
  const PageSetup& setup = m_report.pageSetup();
  const double top = m_y;
  const QPointF origin(setup.leftMargin(), top);
  const double width = m_report.bandWidth();
  const size_t placement = currentPage().bands.size();
  currentPage().bands.push_back(
      {band.name(), bandKindName(band.kind()), top, height, currentPage().items.size(), 0});
  if (band.color().isValid()) {
    Primitive fill;
    fill.kind = Primitive::Kind::Rect;
    fill.pen = Primitive::Pen::None;
    fill.filled = true;
    fill.fill = band.color().rgba();
    fill.rect = QRectF(origin, QSizeF(width, height));
    currentPage().items.push_back(std::move(fill));
  }
  std::vector<SubReport*> subReports;
  for (const auto& e : band.elements()) {
    if (!e->visible()) continue;
    if (part && e.get() == part->memo) {
      // A continuation puts the memo's lines at the top of its piece of the band.
      const QPointF at = part->first ? origin : origin - QPointF(0, part->memo->top());
      part->memo->renderPart(*this, at, height, part->text, part->height);
    } else if (part && !part->first) {
      continue;
    } else if (auto* s = dynamic_cast<SubReport*>(e.get())) {
      subReports.push_back(s);
    } else {
      e->render(*this, origin, height);
    }
  }
  const auto frame = [&](double y) {
    Primitive line;
    line.kind = Primitive::Kind::Line;
    line.penWidth = float(band.frameWidth());
    line.rect = QRectF(QPointF(origin.x(), y), QPointF(origin.x() + width, y));
    currentPage().items.push_back(std::move(line));
  };
  if (band.frameTop() && (!part || part->first)) frame(top);
  if (band.frameBottom() && (!part || part->last)) frame(top + height);
  BandPlacement& placed = currentPage().bands[placement];
  placed.itemCount = currentPage().items.size() - placed.firstItem;
  m_y = top + height;
  // Sub-reports flow from their place in the band through as many pages as they need.
  double end = m_y;
  for (SubReport* s : subReports) {
    m_y = top + s->top();
    layoutSection(s->section(), false);
    end = std::max(end, m_y);
  }
  m_y = end;
}

bool LayoutEngine::fits(double height) const {
  return m_y + height <= m_limit + kEpsilon || m_y <= m_bodyTop + kEpsilon;
}

bool LayoutEngine::movable(const Mark& m) const {
  return m.page == m_page && m.y > m_bodyTop + kEpsilon;
}

void LayoutEngine::ensureRoom(double height, const GroupState* footerOf) {
  if (fits(height)) return;
  // A group kept together goes to the next page as a whole, once; taller than a page, it breaks.
  for (GroupState* g : m_active)
    if (g->group->keepTogether() && movable(g->start)) {
      moveTail(g->start);
      if (fits(height)) return;
      break;
    }
  // A footer never stands alone: what was printed last goes along with it.
  if (footerOf && footerOf->group->keepFooterWithRows() && m_lastUnit && movable(*m_lastUnit)) {
    moveTail(*m_lastUnit);
    if (fits(height)) return;
  }
  if (!fits(height)) newPage();
}

void LayoutEngine::moveTail(Mark from) {
  Page& old = m_store.page(from.page);
  std::vector<Primitive> items(std::make_move_iterator(old.items.begin() + long(from.item)),
                               std::make_move_iterator(old.items.end()));
  old.items.erase(old.items.begin() + long(from.item), old.items.end());
  std::vector<BandPlacement> bands(old.bands.begin() + long(from.band), old.bands.end());
  old.bands.erase(old.bands.begin() + long(from.band), old.bands.end());
  const double tail = m_y - from.y;

  newPage();
  const double dy = m_y - from.y;
  Page& pg = currentPage();
  const size_t itemBase = pg.items.size();
  const size_t bandBase = pg.bands.size();
  for (Primitive& p : items) {
    p.rect.translate(0, dy);
    pg.items.push_back(std::move(p));
  }
  for (BandPlacement& b : bands) {
    b.top += dy;
    b.firstItem = itemBase + (b.firstItem - from.item);
    pg.bands.push_back(std::move(b));
  }
  const auto follow = [&](Mark& m) {
    if (m.page != from.page || m.item < from.item) return;
    m.page = m_page;
    m.item = itemBase + (m.item - from.item);
    m.band = bandBase + (m.band - from.band);
    m.y += dy;
  };
  for (GroupState* g : m_active)
    follow(g->start);
  if (m_lastUnit) follow(*m_lastUnit);
  m_y += tail;
}

void LayoutEngine::layoutSection(Section& section, bool isBody) {
  std::vector<DBCalc*> calcs = sectionCalcs(section);
  for (DBCalc* c : calcs)
    c->reset();
  if (!isBody) placeBand(section.titleBand());

  std::vector<GroupState> states(section.groups().size());
  Pipeline* p = reading(section.pipeline());
  if (!p) {
    // No rows of its own: the section prints its detail once.
    for (DBCalc* c : calcs)
      c->accumulate();
    record(section, states);
  } else {
    p->first();
    if (!p->eof()) {
      openGroups(section, states, 0, calcs);
      for (;;) {
        for (DBCalc* c : calcs)
          c->accumulate();
        record(section, states);
        p->next();
        const bool end = p->eof();
        size_t level = states.size();
        if (!end) {
          for (size_t i = 0; i < states.size(); ++i)
            if (!(p->value(states[i].group->breakField()) == states[i].value)) {
              level = i;
              break;
            }
        }
        if (!end && level == states.size()) continue;
        // Footers see the last row of their group.
        if (!end) p->prior();
        closeGroups(states, end ? 0 : level);
        if (end) break;
        p->next();
        openGroups(section, states, level, calcs);
      }
    }
  }
  placeBand(section.summaryBand());
}

void LayoutEngine::record(Section& section, std::vector<GroupState>& states) {
  Mark before = mark();
  // Inside a group kept together, the whole group is the unit that goes with a footer.
  for (GroupState& g : states)
    if (g.group && g.group->keepTogether()) {
      before = g.start;
      break;
    }
  if (placeBand(section.detailBand())) m_lastUnit = before;
  for (const auto& sub : section.subDetails()) {
    Pipeline* p = reading(sub->pipeline());
    if (!p) {
      placeBand(sub.get());
      continue;
    }
    p->first();
    if (p->eof() && sub->printIfEmpty()) placeBand(sub.get());
    for (; !p->eof(); p->next())
      placeBand(sub.get());
  }
}

void LayoutEngine::openGroups(Section& section, std::vector<GroupState>& states, size_t from,
                              std::vector<DBCalc*>& calcs) {
  Pipeline* p = section.pipeline();
  for (size_t i = from; i < states.size(); ++i) {
    GroupState& g = states[i];
    g.group = section.groups()[i].get();
    g.value = p->value(g.group->breakField());
    for (DBCalc* c : calcs)
      if (c->resetGroup() == g.group) c->reset();
    g.start = mark();
    m_active.push_back(&g);
    placeBand(g.group->headerBand());
  }
}

void LayoutEngine::closeGroups(std::vector<GroupState>& states, size_t downTo) {
  for (size_t i = states.size(); i-- > downTo;) {
    placeBand(states[i].group->footerBand(), &states[i]);
    m_active.erase(std::remove(m_active.begin(), m_active.end(), &states[i]), m_active.end());
  }
}

}  // namespace report
