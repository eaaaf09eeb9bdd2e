#include "PluginModule.h"

#include <dlfcn.h>

PluginModule::~PluginModule() {
  unload();
}

bool PluginModule::load(const QString& path, QString& error) {
  unload();
  void* h = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
  if (!h) {
    error = QString::fromLocal8Bit(dlerror());
    return false;
  }
  m_handle = h;
  m_path = path;
  m_exited = false;
  for (const char* required : {"DBSync", "LibExit"}) {
    if (!symbol(QString::fromLatin1(required))) {
      error = QStringLiteral("%1 does not export %2").arg(path, QLatin1String(required));
      dlclose(h);
      m_handle = nullptr;
      return false;
    }
  }
  return true;
}

void* PluginModule::symbol(const QString& name) const {
  return m_handle ? dlsym(m_handle, name.toLatin1().constData()) : nullptr;
}

void PluginModule::dbSync(void* connectionHandle) {
  if (auto f = reinterpret_cast<hostapi::DBSyncProc>(symbol(QStringLiteral("DBSync"))))
    f(nullptr, connectionHandle, nullptr);
}

QStringList PluginModule::entries(const QStringList& extra) const {
  QStringList out;
  for (const auto& e : hostapi::kKnownEntries)
    if (symbol(QString::fromLatin1(e.name))) out << QString::fromLatin1(e.name);
  for (const QString& name : extra)
    if (!out.contains(name) && symbol(name)) out << name;
  return out;
}

bool PluginModule::hasEntry(const QString& name) const {
  return symbol(name) != nullptr;
}

bool PluginModule::callForm(const QString& name, bool modal) {
  auto f = reinterpret_cast<hostapi::FormEntryProc>(symbol(name));
  if (!f) return false;
  f(nullptr, modal);
  return true;
}

bool PluginModule::callFreight(const QString& name, TF_Fretes_CTRC** form) {
  auto f = reinterpret_cast<hostapi::FreightEntryProc>(symbol(name));
  if (!f) return false;
  f(form);
  return true;
}

void PluginModule::libExit() {
  if (m_exited || !m_handle) return;
  m_exited = true;
  if (auto f = reinterpret_cast<hostapi::LibExitProc>(symbol(QStringLiteral("LibExit")))) f();
}

void PluginModule::unload() {
  if (!m_handle) return;
  libExit();
  dlclose(m_handle);
  m_handle = nullptr;
}
