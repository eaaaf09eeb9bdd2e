#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

#include "core/U_Library.h"
#include "testsupport/WhenVisible.h"
#include "vcl/DialogRecorder.h"
#include "zdb/Connection.h"
#include "zdb/Erp.h"

// The second library started and synchronised on a fresh demo database, dialogs recorded.
class SecondLibraryFixture : public ::testing::Test {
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

using testsupport::WhenVisible;
