#include "report/Pipeline.h"

#include "rtl/Exceptions.h"

namespace report {

MemoryPipeline::MemoryPipeline(QStringList fields) : m_fields(std::move(fields)) {}

void MemoryPipeline::setFields(const QStringList& fields) {
  m_fields = fields;
  clear();
}

void MemoryPipeline::addRow(std::vector<Variant> values) {
  values.resize(size_t(m_fields.size()));
  m_rows.push_back(std::move(values));
}

void MemoryPipeline::clear() {
  m_rows.clear();
  m_row = 0;
  m_eof = true;
}

void MemoryPipeline::first() {
  m_row = 0;
  m_eof = m_rows.empty();
}

void MemoryPipeline::next() {
  if (m_row + 1 < int(m_rows.size()))
    ++m_row;
  else
    m_eof = true;
}

void MemoryPipeline::prior() {
  m_eof = m_rows.empty();
  if (m_row > 0) --m_row;
}

int MemoryPipeline::column(const QString& field) const {
  for (int i = 0; i < m_fields.size(); ++i)
    if (m_fields[i].compare(field, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

bool MemoryPipeline::hasField(const QString& field) const {
  return column(field) >= 0;
}

Variant MemoryPipeline::value(const QString& field) const {
  const int c = column(field);
  if (c < 0) throw Exception(QStringLiteral("Campo '%1' não encontrado no relatório").arg(field));
  if (m_rows.empty()) return Variant::Null();
  return m_rows[size_t(m_row)][size_t(c)];
}

}  // namespace report
