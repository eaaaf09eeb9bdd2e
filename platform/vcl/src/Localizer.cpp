#include <QDir>
#include <QFile>
#include <QTextStream>

#include "rtl/Exceptions.h"
#include "vcl/Application.h"
#include "vcl/Translation.h"

namespace {
TcxLocalizer* g_localizer = nullptr;
}

TcxLocalizer::TcxLocalizer(QObject* owner, const QString& name) : QObject(owner) {
  setObjectName(name);
}

TcxLocalizer::~TcxLocalizer() {
  if (g_localizer == this) g_localizer = nullptr;
}

void TcxLocalizer::LoadFromFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    throw Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
  QList<Section> sections;
  QTextStream in(&file);
  while (!in.atEnd()) {
    const QString line = in.readLine().trimmed();
    if (line.isEmpty() || line.startsWith(u';')) continue;
    if (line.startsWith(u'[') && line.endsWith(u']')) {
      sections.append({line.mid(1, line.size() - 2), {}});
      continue;
    }
    const qsizetype eq = line.indexOf(u'=');
    if (eq <= 0 || sections.isEmpty()) continue;
    sections.last().values.append({line.left(eq).trimmed(), line.mid(eq + 1)});
  }
  m_sections = sections;
  m_fileName = path;
  m_index = -1;
}

QStringList TcxLocalizer::Languages() const {
  QStringList out;
  for (const Section& s : m_sections)
    out << s.name;
  return out;
}

void TcxLocalizer::SetLanguageIndex(int index) {
  m_index = index >= 0 && index < m_sections.size() ? index : -1;
}

void TcxLocalizer::SetActive(bool active) {
  m_active = active;
  if (active)
    g_localizer = this;
  else if (g_localizer == this)
    g_localizer = nullptr;
}

QString TcxLocalizer::Translate(const QString& resource, const QString& fallback) const {
  if (!m_active || m_index < 0) return fallback;
  for (const auto& [key, value] : m_sections[m_index].values)
    if (key.compare(resource, Qt::CaseInsensitive) == 0) return value;
  return fallback;
}

namespace vcl {

QString localizerFilePath() {
  return QDir(Application->ExeDir()).filePath(QStringLiteral("traducaodevexpress.ini"));
}

void setActiveLocalizer(TcxLocalizer* localizer) {
  g_localizer = localizer;
}

QString resourceString(const QString& resource, const QString& fallback) {
  return g_localizer ? g_localizer->Translate(resource, fallback) : fallback;
}

}  // namespace vcl
