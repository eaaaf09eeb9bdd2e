/*
 * Gives each test a newly loaded library and its own in-memory host database. The library is not
 * synchronised here: a test or derived fixture calls SincronizaBanco(handle()) when it needs the
 * adopted connection.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/U_DataModule_Library.h"
#include "core/U_Library.h"
#include "testsupport/WhenVisible.h"
#include "vcl/DialogRecorder.h"
#include "zdb/Connection.h"
#include "zdb/Erp.h"

// The library started as at load, a host connection on a fresh ERP database, dialogs
// recorded; LibExit at the end.
class LibraryFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    InicializaBiblioteca();
    host = zdb::erp::openMemory();
  }
  // Runs before the members are destroyed, so the library lets go of the connection while host
  // still owns it.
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
  // Finds a fragment in any letter case, unlike a comparison of whole log entries.
  bool enviado(const QString& part) const {
    for (const QString& s : host->statementLog())
      if (s.contains(part, Qt::CaseInsensitive)) return true;
    return false;
  }

  std::unique_ptr<zdb::Connection> host;
  vcl::ScopedDialogRecorder dialogs;
};

using testsupport::WhenVisible;
