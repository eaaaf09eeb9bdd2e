#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

#include "core/U_DataModule_Library.h"
#include "core/U_Library.h"
#include "vcl/DialogRecorder.h"
#include "zdb/Connection.h"
#include "zdb/Erp.h"

// The library started as at load, a host connection on a fresh ERP database, dialogs
// recorded; LibExit at the end.
class Biblioteca : public ::testing::Test {
 protected:
  void SetUp() override {
    InicializaBiblioteca();
    host = zdb::erp::openMemory();
  }
  void TearDown() override { FinalizaBiblioteca(); }

  zdb::Handle handle() { return host->handle(); }
  void sessao(const QString& name, const QVariant& value, int order) {
    host->execute(QStringLiteral("insert into zelta.zelta_session (name, c_value, n_value) "
                                 "values (:name, :value, :ordem)"),
                  {{QStringLiteral("name"), name},
                   {QStringLiteral("value"), value},
                   {QStringLiteral("ordem"), order}});
  }
  TDatabase& database1() { return *DataModule_Library->Database1; }
  bool enviado(const QString& part) const {
    for (const QString& s : host->statementLog())
      if (s.contains(part, Qt::CaseInsensitive)) return true;
    return false;
  }

  std::unique_ptr<zdb::Connection> host;
  vcl::ScopedDialogRecorder dialogs;
};

// Runs `action` on the first top-level widget of that object name once it shows (inside a
// modal loop). Watches until the object goes out of scope, or five seconds.
class QuandoVisivel {
 public:
  QuandoVisivel(const QString& name, std::function<void(QWidget*)> action)
      : m_timer(new QTimer(qApp)) {
    QObject::connect(m_timer, &QTimer::timeout, [this, name, action] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        QWidget* found = w->objectName() == name ? w : nullptr;
        if (found && found->isVisible()) {
          m_timer->stop();
          m_shown = true;
          action(found);
          return;
        }
      }
      if (++m_ticks > 500) m_timer->stop();
    });
    m_timer->start(10);
  }
  ~QuandoVisivel() { delete m_timer; }
  bool operator*() const { return m_shown; }

 private:
  QTimer* m_timer;
  bool m_shown = false;
  int m_ticks = 0;
};
