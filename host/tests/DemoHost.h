// The host as the launcher starts it on a demo database of its own, with the second plug-in
// loaded: the one host of a test suite that drives its windows.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "Host.h"
#include "HostDialogService.h"

struct DemoHost {
  // From a suite's SetUpTestSuite; the dialog service first, as the host has it before any
  // plug-in shows a dialog.
  static void start() {
    dialogs = new HostDialogService;
    dir = new QTemporaryDir;
    ErpSession::Options o;
    o.dir = dir->filePath(QStringLiteral("db"));
    o.demo = true;
    host = new Host(o);
    QString error;
    ASSERT_TRUE(host->load(QStringLiteral(NORVEX_2_LIBRARY), error)) << error.toStdString();
  }
  static void stop() {
    delete host;
    delete dir;
    delete dialogs;
  }

  static inline QTemporaryDir* dir = nullptr;
  static inline Host* host = nullptr;
  static inline HostDialogService* dialogs = nullptr;
};
