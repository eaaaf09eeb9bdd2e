#pragma once

#include "rtl/StringList.h"

// Statements of the commission report, line by line as the ERP's server receives them: the
// files of core/reports/sql, embedded when the plug-in is built.
TStringList SqlEmpresa();
// Detail: one row per sales team, agent, rate and price table.
TStringList SqlRelatorio();
// Summary per price table: the detail statement, without its user column, grouped (composed
// from the two files when the plug-in is built).
TStringList SqlResumo();
