#include "ShowError.h"

#include <cstdio>

#include "rtl/Exceptions.h"
#include "vcl/Dialogs.h"
#include "zdb/Erp.h"

void showError(const std::exception_ptr& error, const QString& context) noexcept {
  QString raw;
  try {
    std::rethrow_exception(error);
  } catch (const EAbort&) {
    return;  // a silent stop, as the forms' guard drops it
  } catch (const Exception& e) {
    raw = e.Message;
  } catch (const std::exception& e) {
    raw = QString::fromUtf8(e.what());
  } catch (...) {
    raw = QStringLiteral("Erro desconhecido.");
  }
  try {
    const QString shown = zdb::erp::inPortuguese(raw);
    const QString text = context.isEmpty() ? shown : QStringLiteral("%1\n\n%2").arg(context, shown);
    std::fprintf(stderr, "erp-host: %s\n", text.toLocal8Bit().constData());
    vcl::DialogRequest r;
    r.type = mtError;
    r.buttons = {mbOK};
    r.caption = vcl::dialogCaption(mtError);
    r.text = text;
    if (shown != raw) r.detail = raw;
    vcl::builtInDialogs().ask(r);
  } catch (...) {
    std::fprintf(stderr, "erp-host: %s\n", raw.toLocal8Bit().constData());
  }
}
