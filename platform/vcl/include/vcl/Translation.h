#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

#include "vcl/Dialogs.h"

class TsiLang;

// Language dispatcher: every linked translator follows its active language (1-based: 1
// Portuguese, 2 Spanish, 3 English).
class TsiLangDispatcher : public QObject {
 public:
  TsiLangDispatcher(QObject* owner, const QString& name,
                    QStringList languages = {QStringLiteral("Portuguese"),
                                             QStringLiteral("Spanish"), QStringLiteral("English")});
  ~TsiLangDispatcher() override;

  QStringList LangNames() const { return m_languages; }
  int ActiveLanguage() const { return m_active; }
  // Values outside 1..number of languages are ignored.
  void SetActiveLanguage(int language);

  void attach(TsiLang* translator);
  void detach(TsiLang* translator);

 private:
  QStringList m_languages;
  int m_active = 1;
  QList<QPointer<TsiLang>> m_translators;
};

// A form's translator: component, property, language → text. Properties that hold data
// rather than text (field names, SQL, formats, file names) are never translated.
class TsiLang : public QObject {
 public:
  TsiLang(QWidget* form, const QString& name);
  ~TsiLang() override;

  void SetDispatcher(TsiLangDispatcher* dispatcher);  // takes its active language at once
  TsiLangDispatcher* Dispatcher() const { return m_dispatcher; }

  // An empty component name (or the form's own name) stands for the form.
  void Add(const QString& component, const QString& property, const QStringList& texts);
  // Message-box captions (warning, error, information, confirmation) and buttons (in
  // TMsgDlgBtn order) for one language.
  void SetDialogTexts(int language, const vcl::DialogTexts& texts);

  int ActiveLanguage() const { return m_active; }
  void SetActiveLanguage(int language);
  static bool IsDataProperty(const QString& property);

 private:
  struct Entry {
    QString component;
    QString property;
    QStringList texts;
  };
  void apply();
  void applyEntry(const Entry& entry);

  QWidget* m_form;
  QPointer<TsiLangDispatcher> m_dispatcher;
  std::vector<Entry> m_entries;
  std::vector<std::pair<int, vcl::DialogTexts>> m_dialogTexts;
  int m_active = 1;
};

// Texts of the grid components, loaded from the localizer file (sections per language, in
// file order, selected by a 0-based index).
class TcxLocalizer : public QObject {
 public:
  TcxLocalizer(QObject* owner, const QString& name);
  ~TcxLocalizer() override;

  // Raises Exception when the file cannot be read.
  void LoadFromFile(const QString& path);
  QString FileName() const { return m_fileName; }
  QStringList Languages() const;
  int LanguageIndex() const { return m_index; }
  void SetLanguageIndex(int index);
  bool Active() const { return m_active; }
  void SetActive(bool active);

  // The text for a resource name in the selected language, or `fallback`.
  QString Translate(const QString& resource, const QString& fallback) const;

 private:
  struct Section {
    QString name;
    QList<std::pair<QString, QString>> values;
  };
  QString m_fileName;
  QList<Section> m_sections;
  int m_index = -1;
  bool m_active = false;
};

namespace vcl {
// The localizer file beside the host's executable.
QString localizerFilePath();
// The active localizer of this library (set by its data module), or nullptr.
void setActiveLocalizer(TcxLocalizer* localizer);
// A grid resource text: the active localizer's, else `fallback`.
QString resourceString(const QString& resource, const QString& fallback);
// Installs Qt's own translation for the language (1 Portuguese, 2 Spanish, 3 English, Qt's
// own), in place of the one installed before, for the whole application: the host calls it for
// the session's language. False when that translation is not installed.
bool loadQtTranslations(int language);
}  // namespace vcl
