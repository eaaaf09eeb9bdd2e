#include "HostDialogService.h"

#include <QApplication>
#include <QVariant>
#include <cstring>

#include "rtl/NativeFileName.h"
#include "vcl/Dialogs.h"

namespace {
void copyBytes(char* out, size_t size, const QByteArray& bytes) {
  const size_t n = std::min(size - 1, size_t(bytes.size()));
  std::memcpy(out, bytes.constData(), n);
  out[n] = 0;
}

QString text(const char* s) {
  return s ? QString::fromUtf8(s) : QString();
}
}  // namespace

HostDialogService::HostDialogService() : m_table{NV_HOST_DIALOGS_VERSION, this, &ask} {
  qApp->setProperty(NV_HOST_DIALOGS_PROPERTY, QVariant::fromValue(quintptr(&m_table)));
}

HostDialogService::~HostDialogService() {
  if (qApp) qApp->setProperty(NV_HOST_DIALOGS_PROPERTY, QVariant());
}

void HostDialogService::ask(void*, const NvDialogRequest* r, NvDialogAnswer* a) {
  vcl::DialogRequest req;
  req.kind = vcl::DialogRequest::Kind(r->kind);
  req.type = TMsgDlgType(r->messageType);
  req.buttons = TMsgDlgButtons(r->buttons);
  req.caption = text(r->caption);
  req.text = text(r->text);
  // A file's name by its bytes, which may be no UTF-8.
  req.value = r->value ? FileNameFromNative(r->value) : QString();
  req.filter = text(r->filter);
  req.defaultExt = text(r->defaultExt);
  req.minPage = r->minPage;
  req.maxPage = r->maxPage;
  req.allowPrintToFile = r->allowPrintToFile;
  req.allowPageRange = r->allowPageRange;
  req.defaultFileFormat = text(r->defaultFileFormat);
  if (r->fileFormats) req.fileFormats = text(r->fileFormats).split(u'\n');
  for (const char* label : r->buttonTexts)
    req.buttonTexts << text(label);
  vcl::DialogAnswer ans;
  try {
    // The host's own widgets: vcl::dialogs() here would be this very table again.
    ans = vcl::builtInDialogs().ask(req);
  } catch (...) {
    ans = vcl::DialogAnswer{};  // nothing may go back across the plug-in's C boundary
  }
  a->result = ans.result;
  copyBytes(a->value, sizeof a->value, NativeFileName(ans.value));
  copyBytes(a->printer, sizeof a->printer, ans.printer.toUtf8());
  copyBytes(a->fileFormat, sizeof a->fileFormat, ans.fileFormat.toUtf8());
  a->allPages = ans.allPages;
  a->fromPage = ans.fromPage;
  a->toPage = ans.toPage;
  a->printToFile = ans.printToFile;
}
