#include "vcl/Translation.h"

#include <QWidget>

#include "vcl/Controls.h"
#include "vcl/Menus.h"

TsiLangDispatcher::TsiLangDispatcher(QObject* owner, const QString& name, QStringList languages)
    : QObject(owner), m_languages(std::move(languages)) {
  setObjectName(name);
}

TsiLangDispatcher::~TsiLangDispatcher() = default;

void TsiLangDispatcher::SetActiveLanguage(int language) {
  if (language < 1 || language > m_languages.size()) return;
  m_active = language;
  for (const auto& t : m_translators)
    if (t) t->SetActiveLanguage(language);
}

void TsiLangDispatcher::attach(TsiLang* translator) {
  if (!m_translators.contains(translator)) m_translators.append(translator);
}

void TsiLangDispatcher::detach(TsiLang* translator) {
  m_translators.removeAll(translator);
}

TsiLang::TsiLang(QWidget* form, const QString& name) : QObject(form), m_form(form) {
  setObjectName(name);
}

TsiLang::~TsiLang() {
  if (m_dispatcher) m_dispatcher->detach(this);
}

void TsiLang::SetDispatcher(TsiLangDispatcher* dispatcher) {
  if (m_dispatcher) m_dispatcher->detach(this);
  m_dispatcher = dispatcher;
  if (dispatcher) {
    dispatcher->attach(this);
    SetActiveLanguage(dispatcher->ActiveLanguage());
  }
}

void TsiLang::Add(const QString& component, const QString& property, const QStringList& texts) {
  if (IsDataProperty(property)) return;
  m_entries.push_back({component, property, texts});
}

void TsiLang::SetDialogTexts(int language, const vcl::DialogTexts& texts) {
  m_dialogTexts.emplace_back(language, texts);
}

void TsiLang::SetActiveLanguage(int language) {
  if (language < 1) return;
  m_active = language;
  apply();
}

bool TsiLang::IsDataProperty(const QString& property) {
  static const QStringList data = {
      QStringLiteral("FieldName"),    QStringLiteral("SQL"),       QStringLiteral("DataField"),
      QStringLiteral("KeyField"),     QStringLiteral("ListField"), QStringLiteral("DisplayFormat"),
      QStringLiteral("EditFormat"),   QStringLiteral("EditMask"),  QStringLiteral("FileName"),
      QStringLiteral("DatabaseName"), QStringLiteral("TableName"), QStringLiteral("Params"),
      QStringLiteral("DefaultExt"),   QStringLiteral("Filter"),    QStringLiteral("Name")};
  return data.contains(property, Qt::CaseInsensitive);
}

void TsiLang::apply() {
  for (const Entry& e : m_entries)
    applyEntry(e);
  for (const auto& [language, texts] : m_dialogTexts)
    if (language == m_active) vcl::dialogTexts() = texts;
}

void TsiLang::applyEntry(const Entry& e) {
  if (m_active > e.texts.size()) return;
  const QString text = e.texts[m_active - 1];
  QObject* target = (e.component.isEmpty() || e.component == m_form->objectName())
                        ? m_form
                        : m_form->findChild<QObject*>(e.component);
  if (!target) return;
  const bool caption = e.property.compare(QLatin1String("Caption"), Qt::CaseInsensitive) == 0;
  const bool hint = e.property.compare(QLatin1String("Hint"), Qt::CaseInsensitive) == 0;
  if (auto* item = dynamic_cast<TMenuItem*>(target)) {
    if (caption) item->SetCaption(text);
    return;
  }
  if (target->isWidgetType()) {
    if (vcl::Control* c = vcl::Control::of(static_cast<QWidget*>(target))) {
      if (caption)
        c->SetCaption(text);
      else if (hint)
        c->SetHint(text);
      else
        target->setProperty(e.property.toUtf8().constData(), text);
      return;
    }
  }
  target->setProperty(e.property.toUtf8().constData(), text);
}
