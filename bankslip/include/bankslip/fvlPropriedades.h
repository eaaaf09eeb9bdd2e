#pragma once

#include <QString>
#include <QStringList>

class TfvlTitulo;

namespace bankslip {

// Published properties of a title by path ("NossoNumero", "Cedente.ContaBancaria.Banco.Codigo"),
// written from text: amounts with "." decimals ("123.45"), dates as "yyyy-mm-dd", enumerations
// by member name ("edDuplicataMercantil"), Booleans "true"/"false", Instrucoes as lines.
// An unknown path raises naming it; a value that does not convert raises naming path and value.
void SetPropriedadeTitulo(TfvlTitulo& titulo, const QString& caminho, const QString& valor);

QStringList PropriedadesTitulo();  // every writable path, in declared order

}  // namespace bankslip
