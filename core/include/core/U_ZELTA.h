#pragma once

#include <QImage>
#include <QString>

#include "rtl/DateTime.h"
#include "rtl/Variant.h"

// Small SQL routines shared by every form. Each opens its own short-lived query on
// "Data_Base" and frees it before returning; none commits or rolls back.

// The company's name with a to z in capitals (accented letters unchanged); "<Todas>" for a
// code of zero or less, without querying.
QString NomeDaEmpresa(double codigoEmpresa);
// Logo of the session's current company; a null image when there is none or anything fails.
QImage LogotipoEmpresa();
// Logo of a company by code, the same way.
QImage LogotipoEmpresa(double codigoEmpresa);
// The session's current company as a 32-bit integer variant; 0 when the server says null.
Variant EmpresaAtual();
// The database server's date and time.
TDateTime DataHoraServidor();

// Key-list table ZELTA.CLAUSULA_IN through which forms pass value lists into SQL.
void LimpaClausulaIn(int chave);
// The column follows the value's kind; other kinds raise "Tipo de dado inválido!".
void InsereClausulaIn(int chave, const Variant& valor);

// The host's "*BDE*" rows of zelta.zelta_session as "name=value" lines (CR LF after each),
// in N_VALUE order; the rows are deleted once read.
QString LeParametrosSessao();

// Second library only. The next value of a database sequence, by its qualified name; each
// call consumes one value, and a rollback never gives it back. A name that is not a
// (qualified) identifier, or a sequence the server does not know, raises "Sequence X não
// existe!" with the engine's message as the technical detail.
double ProximoSequencial(const QString& nome);
