#include "Launcher.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "hostapi/PluginExports.h"
#include "vcl/Buttons.h"
#include "vcl/Dialogs.h"
#include "vcl/StdCtrls.h"

namespace {
bool isFreight(const QString& entry) {
  for (const auto& e : hostapi::kKnownEntries)
    if (entry == QLatin1String(e.name)) return e.kind == hostapi::EntryKind::Freight;
  return false;
}
}  // namespace

TF_Menu::TF_Menu(QWidget* owner, Host& host) : TForm(owner), m_host(host) {
  setObjectName(QStringLiteral("F_Menu"));
  SetCaption(QStringLiteral("ERP - Menu"));
  SetClientSize(560, 120);
  build();
  // A list of buttons: nothing in it would grow with the window.
  SetBorderStyle(bsSingle, biSystemMenu | biMinimize);
  OnCloseQuery = [this](TObject*, bool& CanClose) { CanClose = closeOthers(); };
}

bool TF_Menu::closeOthers() {
  QList<QPointer<QWidget>> open;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != this && w->isVisible() &&
        (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog))
      open << w;
  if (open.isEmpty()) return true;
  // Closing the menu ends the ERP: the forms still open are not dropped unasked.
  if (MessageDlg(QStringLiteral("Deseja sair do ERP?"), mtConfirmation, {mbYes, mbNo}) != mrYes)
    return false;
  // One by one, as each would close by itself: a form that refuses keeps the ERP open.
  for (const QPointer<QWidget>& w : open) {
    if (!w || !w->isVisible()) continue;
    w->close();
    if (w && w->isVisible()) return false;
  }
  return true;
}

void TF_Menu::build() {
  auto* layout = new QVBoxLayout(this);
  auto* info = new TLabel(this, QStringLiteral("lblBanco"),
                          QStringLiteral("Banco: %1   Usuário: %2")
                              .arg(m_host.session().dir(), m_host.session().connection().user()));
  layout->addWidget(info);
  if (m_host.modules().empty())
    layout->addWidget(
        new TLabel(this, QStringLiteral("lblVazio"), QStringLiteral("Nenhum plug-in carregado.")));
  int n = 0;
  for (const auto& module : m_host.modules()) {
    layout->addWidget(new TLabel(this, QStringLiteral("lblPlugin%1").arg(++n),
                                 QFileInfo(module->path()).fileName()));
    for (const QString& entry : module->entries(m_host.extraEntries)) {
      for (bool modal : {true, false}) {
        const QString name =
            entry + (modal ? QStringLiteral("_modal") : QStringLiteral("_modeless"));
        auto* b = new TButton(
            this, name,
            titleOf(entry) + (modal ? QStringLiteral(" (modal)") : QStringLiteral(" (não modal)")));
        layout->addWidget(b);
        if (isFreight(entry)) {
          // Needs the host's freight-bill list, which opens it; not offered from the menu.
          b->SetEnabled(false);
          b->SetHint(QStringLiteral("Chamado pela lista de fretes CTRC"));
          b->SetCaption(titleOf(entry) + QStringLiteral(" (pela lista de fretes)"));
          break;
        }
        PluginModule* m = module.get();
        const QStringList extra = m_host.extraEntries;
        b->OnClick = [m, entry, modal, extra](TObject*) { m->callForm(entry, modal, extra); };
      }
    }
  }
  // Push buttons, not flat speed buttons: the menu is used from the keyboard too (Tab, Space).
  auto* fretes = new TButton(this, QStringLiteral("B_Fretes"),
                             QStringLiteral("Lista de Fretes CTRC (do ERP)"));
  fretes->OnClick = [this](TObject*) { m_host.openFretes(); };
  layout->addWidget(fretes);
  layout->addStretch();
  adjustSize();
}
