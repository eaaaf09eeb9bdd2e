#pragma once

#include <QStringList>

#include <memory>
#include <vector>

#include "ErpSession.h"
#include "PluginModule.h"
#include "U_Fretes_CTRC.h"
#include "hostapi/PluginExports.h"
#include "vcl/Dialogs.h"

// The title the ERP's menu gives an entry point (its name when it is not a known one).
inline QString titleOf(const QString& entry) {
  for (const auto& e : hostapi::kKnownEntries)
    if (entry == QLatin1String(e.name)) return QString::fromUtf8(e.title);
  return entry;
}

// What the launcher and the script runner share: the database session and the loaded plug-ins.
class Host {
 public:
  explicit Host(const ErpSession::Options& options) : m_session(options) {}

  ErpSession& session() { return m_session; }
  QStringList extraEntries;  // entry names beyond the known ones (--entry)

  // Loads a plug-in and hands it the connection: session rows, then DBSync. `error` and
  // `detail` as PluginModule::load gives them. When the session rows cannot be written the
  // engine's error is thrown and the plug-in is unloaded again (no DBSync, no entry points).
  PluginModule* load(const QString& path, QString& error, QString* detail = nullptr) {
    auto module = std::make_unique<PluginModule>();
    if (!module->load(path, error, detail)) return nullptr;
    m_session.writeSessionRows();
    module->dbSync(m_session.handle());
    m_modules.push_back(std::move(module));
    return m_modules.back().get();
  }
  // The loaded plug-in that exports `entry`, or nullptr.
  PluginModule* moduleWith(const QString& entry) {
    for (auto& m : m_modules)
      if (m->hasEntry(entry)) return m.get();
    return nullptr;
  }
  // The loaded plug-in with the form entry point `entry` (known, or named with --entry).
  PluginModule* moduleWithForm(const QString& entry) {
    for (auto& m : m_modules)
      if (m->hasFormEntry(entry, extraEntries)) return m.get();
    return nullptr;
  }
  const std::vector<std::unique_ptr<PluginModule>>& modules() const { return m_modules; }
  // LibExit and dlclose, last loaded first.
  void unloadAll() {
    while (!m_modules.empty())
      m_modules.pop_back();
  }
  // The host's freight-bill list, shown modeless; its print buttons call the plug-ins with
  // the address of the host's variable that holds the form.
  TF_Fretes_CTRC_Host* openFretes() {
    if (!m_fretes) {
      m_fretes.reset(vcl::CreateForm<TF_Fretes_CTRC_Host>(
          nullptr, m_session.handle(), [this](const QString& entry) {
            if (PluginModule* m = moduleWith(entry))
              m->callFreight(entry, &F_Fretes_CTRC);
            else
              MessageDlg(
                  QStringLiteral("Nenhum plug-in carregado oferece a %1.").arg(titleOf(entry)),
                  mtWarning, {mbOK});
          }));
      F_Fretes_CTRC = m_fretes->Interface();
    }
    m_fretes->Show();
    return m_fretes.get();
  }
  ~Host() {
    F_Fretes_CTRC = nullptr;
    m_fretes.reset();
    unloadAll();
  }

 private:
  ErpSession m_session;
  std::unique_ptr<TF_Fretes_CTRC_Host> m_fretes;
  TF_Fretes_CTRC* F_Fretes_CTRC = nullptr;
  std::vector<std::unique_ptr<PluginModule>> m_modules;
};
