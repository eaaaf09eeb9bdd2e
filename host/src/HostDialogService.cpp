#include "HostDialogService.h"

#include <QApplication>
#include <QVariant>
#include <cstring>

#include "vcl/Dialogs.h"

namespace {
void copyText(char* out, size_t size, const QString& text) {
  const QByteArray bytes = text.toUtf8();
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
  req.value = text(r->value);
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
  copyText(a->value, sizeof a->value, ans.value);
  copyText(a->printer, sizeof a->printer, ans.printer);
  copyText(a->fileFormat, sizeof a->fileFormat, ans.fileFormat);
  a->allPages = ans.allPages;
  a->fromPage = ans.fromPage;
  a->toPage = ans.toPage;
  a->printToFile = ans.printToFile;
}
