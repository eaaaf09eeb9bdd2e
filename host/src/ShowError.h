#pragma once

#include <QString>

#include <exception>

// How the host tells an error that reached one of its own handlers (a script step, a button of
// its menu, the session hand-over of a plug-in it loads): on the terminal and in an error box,
// the server's words in Portuguese and the engine's own as the box's details. `context` opens
// the text when given. Never throws: nothing the host runs from the event loop may end it.
void showError(const std::exception_ptr& error, const QString& context = QString()) noexcept;
