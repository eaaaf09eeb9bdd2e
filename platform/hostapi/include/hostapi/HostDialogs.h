#ifndef HOSTAPI_HOSTDIALOGS_H
#define HOSTAPI_HOSTDIALOGS_H

/* The host owns the desktop's common dialogs. It publishes this table as the QApplication
   property NV_HOST_DIALOGS_PROPERTY (the table's address as an unsigned integer); each
   plug-in's forms layer finds it there and routes its message, input, file and print dialogs
   through it. Plain C so that it works across modules loaded with RTLD_LOCAL, each with its
   own copy of the forms layer. `ask` must not throw. Texts are UTF-8, but `value` both ways
   (a file's name, or the text typed) is bytes as the system names files: a name that is no
   UTF-8 crosses as it is, and any other text as its UTF-8. */

#ifdef __cplusplus
extern "C" {
#endif

#define NV_HOST_DIALOGS_PROPERTY "nvHostDialogs"
#define NV_HOST_DIALOGS_VERSION 3
#define NV_DIALOG_TEXT_SIZE 4096

/* kind: 0 message, 1 input, 2 save file, 3 open file, 4 print.
   messageType: 0 warning, 1 error, 2 information, 3 confirmation, 4 custom.
   buttons: bit n set for button n (0 Yes, 1 No, 2 OK, 3 Cancel, 4 Abort, 5 Retry, 6 Ignore,
   7 All, 8 No to all, 9 Yes to all, 10 Help). */
typedef struct NvDialogRequest {
  int kind;
  int messageType;
  unsigned buttons;
  const char* caption;
  const char* text;
  const char* value;
  const char* filter;
  const char* defaultExt;
  int minPage;
  int maxPage;
  int allowPrintToFile;
  const char* defaultFileFormat;
  /* The caller's labels of the buttons, in button order (its language); NULL or empty: the
     host's own label. */
  const char* buttonTexts[11];
  /* Print dialog: the file formats offered, separated by '\n', the default among them; NULL:
     the default format alone. */
  const char* fileFormats;
  /* Print dialog: nonzero when the caller prints a range of pages; 0 offers all pages only. */
  int allowPageRange;
} NvDialogRequest;

/* result: the modal result (1 OK, 2 Cancel, 6 Yes, 7 No, ...). */
typedef struct NvDialogAnswer {
  int result;
  char value[NV_DIALOG_TEXT_SIZE];
  char printer[256];
  int allPages;
  int fromPage;
  int toPage;
  int printToFile;
  char fileFormat[32];
} NvDialogAnswer;

typedef struct NvHostDialogs {
  int version;
  void* context;
  void (*ask)(void* context, const NvDialogRequest* request, NvDialogAnswer* answer);
} NvHostDialogs;

#ifdef __cplusplus
}
#endif

#endif
