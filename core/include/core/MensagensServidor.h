#pragma once

#include <QString>

// The server's error "ORA-nnnnn: text ..." with its text in Portuguese, as an Oracle server
// set to Brazilian Portuguese words it; the details after the text (the object, the position)
// stay. A message that is not a server error, or one of a code not listed, comes back as is.
QString MensagemServidorEmPortugues(const QString& mensagem);
