#pragma once

#include <QString>
#include <QStringList>

#include "hostapi/PluginExports.h"

// A plug-in as the host drives it: dlopen with RTLD_LOCAL, DBSync, feature entry points,
// LibExit, dlclose.
class PluginModule {
 public:
  PluginModule() = default;
  ~PluginModule();
  PluginModule(const PluginModule&) = delete;
  PluginModule& operator=(const PluginModule&) = delete;

  // False when the file does not load or lacks DBSync or LibExit: `error` says why in
  // Portuguese, for the user; `detail`, when given, gets the loader's own words.
  bool load(const QString& path, QString& error, QString* detail = nullptr);
  bool isLoaded() const { return m_handle != nullptr; }
  QString path() const { return m_path; }

  void dbSync(void* connectionHandle);
  // The known entry points (and `extra` names) that this plug-in exports.
  QStringList entries(const QStringList& extra = {}) const;
  bool hasEntry(const QString& name) const;
  // Whether `name` is a form entry point of this plug-in: a known one or one of `extra`,
  // defined in the plug-in itself (not a symbol it links from another library).
  bool hasFormEntry(const QString& name, const QStringList& extra = {}) const;
  // False when there is no such form entry point.
  bool callForm(const QString& name, bool modal, const QStringList& extra = {});
  bool callFreight(const QString& name, class TF_Fretes_CTRC** form);
  void libExit();
  // LibExit (if not yet called) and dlclose.
  void unload();

 private:
  void* symbol(const QString& name) const;
  // An export by its name, as the type the plug-in declares it with.
  template <class Fn>
  Fn* resolve(const QString& name) const {
    return reinterpret_cast<Fn*>(symbol(name));
  }
  bool isOwnSymbol(void* address) const;

  void* m_handle = nullptr;
  QString m_path;
  bool m_exited = false;
};
