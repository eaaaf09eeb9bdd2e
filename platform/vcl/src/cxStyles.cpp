#include "vcl/cxStyles.h"

TcxStyle::TcxStyle(TcxStyleRepository* repository, const QString& name) : QObject(repository) {
  setObjectName(name);
}

TcxGridStyleSheet::TcxGridStyleSheet(TcxStyleRepository* repository, const QString& name,
                                     TcxStyleSheetKind kind)
    : QObject(repository), m_kind(kind) {
  setObjectName(name);
}

void TcxGridStyleSheet::SetStyle(const QString& part, TcxStyle* style) {
  for (auto& [name, current] : m_styles)
    if (name.compare(part, Qt::CaseInsensitive) == 0) {
      current = style;
      return;
    }
  m_styles.emplace_back(part, style);
}

TcxStyle* TcxGridStyleSheet::Style(const QString& part) const {
  for (const auto& [name, style] : m_styles)
    if (name.compare(part, Qt::CaseInsensitive) == 0) return style;
  return nullptr;
}

TcxStyleRepository::TcxStyleRepository(QObject* owner, const QString& name) : QObject(owner) {
  setObjectName(name);
}

TcxStyle* TcxStyleRepository::CreateStyle(const QString& name) {
  m_styles.push_back(new TcxStyle(this, name));
  return m_styles.back();
}

TcxGridStyleSheet* TcxStyleRepository::CreateStyleSheet(const QString& name,
                                                        TcxStyleSheetKind kind) {
  m_sheets.push_back(new TcxGridStyleSheet(this, name, kind));
  return m_sheets.back();
}

TcxStyle* TcxStyleRepository::FindStyle(const QString& name) const {
  for (TcxStyle* s : m_styles)
    if (s->objectName().compare(name, Qt::CaseInsensitive) == 0) return s;
  return nullptr;
}

TcxGridStyleSheet* TcxStyleRepository::FindStyleSheet(const QString& name) const {
  for (TcxGridStyleSheet* s : m_sheets)
    if (s->objectName().compare(name, Qt::CaseInsensitive) == 0) return s;
  return nullptr;
}
