#pragma once

#include "vcl/Dialogs.h"

class QWidget;

namespace vcl {

// The print dialog: printer, page range, print to a file (PDF) with a browse button.
DialogAnswer showPrintDialog(QWidget* parent, const DialogRequest& request);
// The open and save file dialogs.
DialogAnswer showFileDialog(QWidget* parent, const DialogRequest& request);

}  // namespace vcl
