#include "PluginModule.h"

#include <dlfcn.h>

#include "rtl/NativeFileName.h"

PluginModule::~PluginModule() {
  unload();
}

namespace {

// What the user is told for the loader's message: the Portuguese reason comes first, the
// loader's words are the technical detail.
struct LoaderReason {
  const char* loaderSays;
  const char* reason;
};
constexpr LoaderReason kLoaderReasons[] = {
    {"No such file or directory", "Falta uma biblioteca de que o plug-in depende."},
    {"Permission denied", "Sem permissão de leitura do arquivo do plug-in."},
    {"invalid ELF header", "O arquivo não é um plug-in (uma biblioteca compartilhada)."},
    {"file too short", "O arquivo não é um plug-in (uma biblioteca compartilhada)."},
    {"wrong ELF class", "O plug-in foi feito para outro tipo de computador."},
    {"undefined symbol", "Falta ao plug-in uma função de que ele depende."},
    {"version `", "Falta ao plug-in uma versão de biblioteca de que ele depende."},
};

QString reasonFor(const QString& path, const QString& loaderSays) {
  // A name with a folder is looked up there only; one without is looked up in the library
  // path, and the loader then names it first when it is not found.
  const bool missing = path.contains(u'/')
                           ? KindOfNativeFile(path) == NativeFileKind::Missing
                           : loaderSays.startsWith(path + u':') &&
                                 loaderSays.contains(QLatin1String("No such file or directory"));
  if (missing) return QStringLiteral("O arquivo não existe.");
  if (KindOfNativeFile(path) == NativeFileKind::Folder)
    return QStringLiteral("É uma pasta, não um arquivo.");
  for (const LoaderReason& r : kLoaderReasons)
    if (loaderSays.contains(QLatin1String(r.loaderSays))) return QString::fromUtf8(r.reason);
  return QStringLiteral("O sistema não conseguiu carregá-lo.");
}

}  // namespace

bool PluginModule::load(const QString& path, QString& error, QString* detail) {
  unload();
  void* h = dlopen(NativeFileName(path).constData(), RTLD_NOW | RTLD_LOCAL);
  if (!h) {
    const QString loaderSays = QString::fromLocal8Bit(dlerror());
    error = reasonFor(path, loaderSays);
    if (detail) *detail = loaderSays;
    return false;
  }
  m_handle = h;
  m_path = path;
  m_exited = false;
  for (const char* required : {"DBSync", "LibExit"}) {
    if (!symbol(QString::fromLatin1(required))) {
      error = QStringLiteral("O arquivo não é um plug-in do ERP: não exporta %1.")
                  .arg(QLatin1String(required));
      if (detail) *detail = QStringLiteral("%1: no symbol %2").arg(path, QLatin1String(required));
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
  if (auto f = resolve<hostapi::DBSyncFn>(QStringLiteral("DBSync")))
    f(nullptr, connectionHandle, nullptr);
}

QStringList PluginModule::entries(const QStringList& extra) const {
  QStringList out;
  for (const auto& e : hostapi::kKnownEntries)
    if (symbol(QString::fromLatin1(e.name))) out << QString::fromLatin1(e.name);
  for (const QString& name : extra)
    if (!out.contains(name) && hasFormEntry(name, extra)) out << name;
  return out;
}

bool PluginModule::hasEntry(const QString& name) const {
  return symbol(name) != nullptr;
}

bool PluginModule::isOwnSymbol(void* address) const {
  Dl_info mine{}, its{};
  void* anchor = symbol(QStringLiteral("DBSync"));
  return address && anchor && dladdr(anchor, &mine) && dladdr(address, &its) &&
         mine.dli_fbase == its.dli_fbase;
}

bool PluginModule::hasFormEntry(const QString& name, const QStringList& extra) const {
  bool known = extra.contains(name);
  for (const auto& e : hostapi::kKnownEntries)
    if (name == QLatin1String(e.name)) known = e.kind == hostapi::EntryKind::Form;
  // The life-cycle exports are never form entry points, whatever --entry says.
  if (!known || name == QLatin1String("DBSync") || name == QLatin1String("LibExit")) return false;
  return isOwnSymbol(symbol(name));
}

bool PluginModule::callForm(const QString& name, bool modal, const QStringList& extra) {
  if (!hasFormEntry(name, extra)) return false;
  auto f = resolve<hostapi::FormEntryFn>(name);
  f(nullptr, modal ? 1 : 0);
  return true;
}

bool PluginModule::callFreight(const QString& name, TF_Fretes_CTRC** form) {
  auto f = resolve<hostapi::FreightEntryFn>(name);
  if (!f) return false;
  f(form);
  return true;
}

void PluginModule::libExit() {
  if (m_exited || !m_handle) return;
  m_exited = true;
  if (auto f = resolve<hostapi::LibExitFn>(QStringLiteral("LibExit"))) f();
}

void PluginModule::unload() {
  if (!m_handle) return;
  libExit();
  dlclose(m_handle);
  m_handle = nullptr;
}
