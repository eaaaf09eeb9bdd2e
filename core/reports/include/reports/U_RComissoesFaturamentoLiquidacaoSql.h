#pragma once

#include "rtl/StringList.h"

// Statements of the commission report, line by line as the ERP's server receives them.
TStringList SqlEmpresa();
// Detail: one row per sales team, agent, rate and price table.
TStringList SqlRelatorio();
// Summary per price table: the detail statement, without its user column, grouped.
TStringList SqlResumo();
