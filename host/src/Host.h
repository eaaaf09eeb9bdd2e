#pragma once

#include <QStringList>

#include <memory>
#include <vector>

#include "ErpSession.h"
#include "PluginModule.h"
#include "U_Fretes_CTRC.h"
#include "vcl/Dialogs.h"

// What the launcher and the script runner share: the database session and the loaded plug-ins.
class Host {
 public:
  explicit Host(const ErpSession::Options& options) : m_session(options) {}

  ErpSession& session() { return m_session; }
  QStringList extraEntries;  // entry names beyond the known ones (--entry)

  // Loads a plug-in and hands it the connection: session rows, then DBSync.
  PluginModule* load(const QString& path, QString& error) {
    auto module = std::make_unique<PluginModule>();
    if (!module->load(path, error)) return nullptr;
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
              MessageDlg(QStringLiteral("Nenhum plug-in carregado oferece %1.").arg(entry),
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
