#include "vcl/Application.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include "Dispatcher.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"
#include "vcl/Guard.h"

namespace {
int g_beeps = 0;

Exception asException(std::exception_ptr error, bool& silent) {
  silent = false;
  try {
    std::rethrow_exception(error);
  } catch (const EAbort&) {
    silent = true;
  } catch (const Exception& e) {
    return e;
  } catch (const std::exception& e) {
    return Exception(QString::fromUtf8(e.what()));
  } catch (...) {
  }
  return Exception(QStringLiteral("Unknown exception"));
}
}  // namespace

TApplication::TApplication() = default;

TApplication::~TApplication() {
  // At process exit the QApplication may already be gone; its widgets then die with it.
  if (QCoreApplication::instance()) {
    FreeOwnedForms();
    m_owner.reset();
    m_dispatcher.reset();
  } else {
    (void)m_owner.release();
    (void)m_dispatcher.release();
  }
}

void TApplication::HandleException(TObject* Sender, std::exception_ptr error) noexcept {
  bool silent = false;
  const Exception e = asException(error, silent);
  if (silent) return;
  try {
    if (OnException)
      OnException(Sender, e);
    else
      ShowException(e);
    return;
  } catch (const EAbort&) {
    return;
  } catch (...) {
  }
  // The handler itself failed: the default box still shows the original error.
  try {
    ShowException(e);
  } catch (...) {
    qWarning("vcl: error not shown: %s", qPrintable(e.Message));
  }
}

void TApplication::ShowException(const Exception& E) {
  MessageBox(E.Message, Title.isEmpty() ? vcl::dialogCaption(mtError) : Title, mtError, {mbOK});
}

void TApplication::ProcessMessages() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

QWidget* TApplication::Owner() {
  if (!m_owner) {
    m_owner = std::make_unique<QWidget>();
    m_owner->setObjectName(QStringLiteral("Application"));
    ensureDispatcher();
  }
  return m_owner.get();
}

void TApplication::FreeOwnedForms() {
  if (!m_owner) return;
  // Last created first, as owners free their components.
  while (!m_owner->children().isEmpty()) {
    QObject* o = m_owner->children().last();
    if (auto* form = dynamic_cast<TForm*>(o)) form->BeforeDestruction();
    if (auto* module = dynamic_cast<TDataModule*>(o)) module->BeforeDestruction();
    delete o;
  }
}

QString TApplication::ExeName() const {
  return QCoreApplication::applicationFilePath();
}

QString TApplication::ExeDir() const {
  return QCoreApplication::applicationDirPath();
}

bool TApplication::IsOwnWindow(const QWidget* window) const {
  for (TForm* f : m_forms)
    if (static_cast<const QWidget*>(f) == window) return true;
  return false;
}

void TApplication::registerForm(TForm* form) {
  ensureDispatcher();
  m_forms.append(form);
}

void TApplication::unregisterForm(TForm* form) {
  m_forms.removeAll(form);
}

void TApplication::ensureDispatcher() {
  if (!m_dispatcher && QCoreApplication::instance())
    m_dispatcher = std::make_unique<vcl::Dispatcher>();
}

namespace vcl {

TApplication& application() {
  // Destroyed when the library unloads, freeing the forms it still owns.
  static TApplication app;
  return app;
}

void handleException(TObject* sender, std::exception_ptr error) noexcept {
  application().HandleException(sender, error);
}

int beepCount() {
  return g_beeps;
}

}  // namespace vcl

void Beep() {
  ++g_beeps;
  QApplication::beep();
}
