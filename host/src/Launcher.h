#pragma once

#include "Host.h"
#include "vcl/Forms.h"

// The ERP's menu: one entry per feature export of the loaded plug-ins, modal and modeless.
class TF_Menu : public TForm {
 public:
  TF_Menu(QWidget* owner, Host& host);

 private:
  void build();
  // Closes the other open forms first, once the user confirmed; false when one stays open.
  bool closeOthers();
  Host& m_host;
};
