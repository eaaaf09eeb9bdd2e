#pragma once

#include <QString>

#include "rtl/Variant.h"

// The user's rights on the current form, from the server's package functions. Until they
// have been read every action counts as denied, and a failed read leaves them so.
struct TDireitos {
  bool Lidos = false;
  bool NO_Insert = true;
  bool NO_Update = true;
  bool NO_Delete = true;
};

// The statement that reads them (sql/SQL_DIREITOS.sql).
extern const QString SQL_DIREITOS;

// A right is denied exactly when the server's value is 1.
bool DireitoNegado(const Variant& valor);

// Reads the rights with a short-lived query on "Data_Base"; the failure propagates.
TDireitos LeDireitos();

enum class TOperacao { Inclusao, Alteracao, Exclusao };
// Raises a message naming the operation when the rights do not allow it.
void ExigeDireito(const TDireitos& direitos, TOperacao operacao);
