#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <memory>

#include "vcl/Classes.h"

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn {
  mbYes,
  mbNo,
  mbOK,
  mbCancel,
  mbAbort,
  mbRetry,
  mbIgnore,
  mbAll,
  mbNoToAll,
  mbYesToAll,
  mbHelp
};

// A set of buttons: {mbYes, mbNo}.
class TMsgDlgButtons {
 public:
  constexpr TMsgDlgButtons() = default;
  constexpr TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> buttons) {
    for (auto b : buttons)
      m_bits |= 1u << b;
  }
  constexpr explicit TMsgDlgButtons(unsigned bits) : m_bits(bits) {}
  constexpr bool Contains(TMsgDlgBtn b) const { return m_bits & (1u << b); }
  constexpr unsigned bits() const { return m_bits; }

 private:
  unsigned m_bits = 0;
};

// The modal result of a button (mbOK → mrOk ...).
TModalResult ModalResultOf(TMsgDlgBtn button);

// Message boxes, input boxes, file and print dialogs all go through this service. The answer
// comes from the installed provider: the host's (it owns the desktop's common dialogs), a
// test recorder, or the built-in Qt dialogs.
int MessageDlg(const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx = 0);
void ShowMessage(const QString& Msg);
// A box with a caption of its own (the application object's MessageBox).
int MessageBox(const QString& Text, const QString& Caption, TMsgDlgType Icon,
               TMsgDlgButtons Buttons);
// Returns the default when the user cancels.
QString InputBox(const QString& Caption, const QString& Prompt, const QString& Default);
bool InputQuery(const QString& Caption, const QString& Prompt, QString& Value);

namespace vcl {

struct DialogRequest {
  enum Kind { Message, Input, SaveFile, OpenFile, Print };
  Kind kind = Message;
  TMsgDlgType type = mtInformation;
  TMsgDlgButtons buttons;
  QString caption;
  QString text;    // message or prompt
  QString detail;  // message box: the technical detail, shown when the user asks for it
  QString value;   // default input text or initial file name
  QString filter;  // file dialogs: "Excel (*.xlsx)|*.xlsx"
  QString defaultExt;
  // Message box: the caller's button labels in TMsgDlgBtn order; empty: this layer's own.
  QStringList buttonTexts;
  // Print dialog.
  QStringList printers;
  int minPage = 0;
  int maxPage = 0;
  bool allowPageRange = true;
  bool allowPrintToFile = true;
  QString defaultFileFormat = QStringLiteral("PDF");
  QStringList fileFormats;  // offered for a file; empty: the default format alone
};

struct DialogAnswer {
  TModalResult result = mrCancel;  // mrOk, mrYes, ...; mrCancel for a cancelled dialog
  QString value;                   // input text or chosen file name
  // Print dialog.
  QString printer;
  bool allPages = true;
  int fromPage = 0;
  int toPage = 0;
  bool printToFile = false;
  QString fileFormat;  // "PDF" by default when printing to a file
};

class DialogProvider {
 public:
  virtual ~DialogProvider() = default;
  virtual DialogAnswer ask(const DialogRequest& request) = 0;
};

// The provider in use: the one installed with setDialogProvider, else the host's when the
// host published one, else the built-in Qt dialogs.
DialogProvider& dialogs();
// Installs a provider for this library (nullptr goes back to the host's or the built-in one).
// The caller keeps ownership.
void setDialogProvider(DialogProvider* provider);
DialogProvider& builtInDialogs();
// Before a file is written over: "O arquivo "X" já existe. Deseja substituí-lo?" through
// `provider`. True when the file does not exist or the user says Yes. The file the user agreed
// to replace at the last question, still as it was, is not asked about a second time (a name
// chosen in the save dialog, then written by the export).
bool confirmReplace(const QString& fileName, DialogProvider& provider = dialogs());
// The same, asked in the caller's own words (`question`, a message box of `type` with Yes and
// No), for a unit that has its own question.
bool confirmReplace(const QString& fileName, const QString& question, TMsgDlgType type,
                    DialogProvider& provider = dialogs());
// A new choice of file: an agreement given before no longer holds.
void forgetReplaceAgreement();
// The property each button of a built-in message box carries: the modal result it stands
// for, so that a script presses a button by its meaning, whatever its label.
inline constexpr char kModalResultProperty[] = "nvModalResult";

// Texts of the message boxes' captions and buttons, switched by the translators.
struct DialogTexts {
  QString captions[4];  // warning, error, information, confirmation
  QString buttons[11];  // in TMsgDlgBtn order
};
DialogTexts& dialogTexts();
QString dialogCaption(TMsgDlgType type);
QString buttonText(TMsgDlgBtn button);

// Answers a dialog without showing one: the text of the button a result stands for.
QString resultName(TModalResult result);
TModalResult resultFromName(const QString& name);  // "Yes", "OK" ...; mrNone when unknown

}  // namespace vcl

// Save-file dialog component. A chosen file that exists is replaced only when the user says
// so; "Não" opens the dialog again.
class TSaveDialog {
 public:
  QString Title;
  QString Filter;
  QString DefaultExt;  // added when the chosen name has no extension
  QString FileName;
  bool Execute();
};

// Print dialog component (printer, page range, print to file with PDF as default).
class TPrintDialog {
 public:
  int MinPage = 0;
  int MaxPage = 0;
  int FromPage = 0;
  int ToPage = 0;
  bool AllowPageRange = true;
  bool AllowPrintToFile = true;
  bool AllPages = true;
  bool PrintToFile = false;
  QString Printer;
  QString FileName;
  QString FileFormat = QStringLiteral("PDF");
  QStringList FileFormats;  // offered for a file besides FileFormat, which is the default
  bool Execute();
};
