#pragma once

#include <QList>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <memory>

#include "rtl/Exceptions.h"
#include "vcl/Classes.h"

class TForm;

namespace vcl {
class Dispatcher;
}

// The library's application object (not the QApplication, which the host owns). Each plug-in
// links its own copy of this layer and so has its own: it owns the plug-in's forms, holds the
// exception handler and processes pending events.
class TApplication {
 public:
  using TExceptionEvent = std::function<void(TObject* Sender, const Exception& E)>;

  TApplication();
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Every exception that reaches the application object goes here; until it is set, the
  // default error box shows them.
  TExceptionEvent OnException;
  void HandleException(TObject* Sender, std::exception_ptr error) noexcept;
  void ShowException(const Exception& E);  // the default error box

  void ProcessMessages();

  // The window that stands for the application as owner: forms created with it as owner are
  // freed with the application object. Created on first use.
  QWidget* Owner();
  void CreateHandle() { Owner(); }
  bool HandleAllocated() const { return bool(m_owner); }

  // Creates a form owned by the application, stores it in `reference` before its creation
  // handler runs, then runs that handler.
  template <class T>
  void CreateForm(T*& reference);

  // Frees every form the application still owns (library unload).
  void FreeOwnedForms();

  // The host executable's path and folder (the process's executable, not the library).
  QString ExeName() const;
  QString ExeDir() const;

  QString Title;

  // Forms of this library (for key dispatch, focus tracking and lookups by name).
  const QList<TForm*>& Forms() const { return m_forms; }
  bool IsOwnWindow(const QWidget* window) const;
  void registerForm(TForm* form);
  void unregisterForm(TForm* form);

 private:
  void ensureDispatcher();

  std::unique_ptr<QWidget> m_owner;
  std::unique_ptr<vcl::Dispatcher> m_dispatcher;
  QList<TForm*> m_forms;
};

namespace vcl {
TApplication& application();
}

// `Application->...` as the system's code writes it.
struct TApplicationAccess {
  TApplication* operator->() const { return &vcl::application(); }
  TApplication& operator*() const { return vcl::application(); }
};
inline constexpr TApplicationAccess Application{};

template <class T>
void TApplication::CreateForm(T*& reference) {
  reference = nullptr;
  auto* form = new T(Owner());
  reference = form;
  form->AfterConstruction();
}

// Plays the default beep (counted, so tests can see it).
void Beep();
namespace vcl {
int beepCount();
}
