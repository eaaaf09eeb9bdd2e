#pragma once

#include "hostapi/HostDialogs.h"

// Publishes the host's dialogs to the plug-ins: their dialog requests arrive here and are
// shown as the desktop's dialogs (which a script, too, operates).
class HostDialogService {
 public:
  HostDialogService();
  ~HostDialogService();
  HostDialogService(const HostDialogService&) = delete;
  HostDialogService& operator=(const HostDialogService&) = delete;

 private:
  static void ask(void* context, const NvDialogRequest* request, NvDialogAnswer* answer);
  NvHostDialogs m_table;
};
