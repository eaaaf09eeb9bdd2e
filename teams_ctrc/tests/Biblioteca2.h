#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

#include "core/U_Library.h"
#include "vcl/DialogRecorder.h"
#include "zdb/Connection.h"
#include "zdb/Erp.h"

// The second library started and synchronised on a fresh demo database, dialogs recorded.
class Biblioteca2 : public ::testing::Test {
 protected:
  void SetUp() override {
    InicializaBiblioteca();
    host = zdb::erp::openMemory();
    zdb::erp::fillDemo(*host, 1);
    SincronizaBanco(host->handle());
  }
  void TearDown() override { FinalizaBiblioteca(false); }

  void direito(const char* nome, const QVariant& valor) {
    host->execute(QStringLiteral("delete from zelta.pkg_zelta_parametro where nome = :n"),
                  {{"n", QString::fromLatin1(nome)}});
    host->execute(
        QStringLiteral("insert into zelta.pkg_zelta_parametro (nome, valor) values (:n, :v)"),
        {{"n", QString::fromLatin1(nome)}, {"v", valor}});
  }
  QVariant valor(const QString& sql) { return host->scalar(sql); }
  QStringList perguntas() const {
    QStringList t;
    for (const auto& r : dialogs.asked())
      t << r.text;
    return t;
  }

  std::unique_ptr<zdb::Connection> host;
  vcl::ScopedDialogRecorder dialogs;
};

// Runs `action` on the first visible top-level widget of that name (inside a modal loop).
class QuandoVisivel {
 public:
  QuandoVisivel(const QString& name, std::function<void(QWidget*)> action)
      : m_timer(new QTimer(qApp)) {
    QObject::connect(m_timer, &QTimer::timeout, [this, name, action] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible()) {
          m_timer->stop();
          m_shown = true;
          action(w);
          return;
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
