#pragma once

class TfvlTitulo;

namespace bankslip::forms {

class TBoletoForm;

// Write one title into its form before the report is laid out. A nosso número that is empty
// or zero raises "Nosso Número em branco ou Inválido (...)!" before anything is written.
void PrepararBoleto(TfvlTitulo& titulo, TBoletoForm& form);
void PrepararBoletoSemRegistro(TfvlTitulo& titulo, TBoletoForm& form);
void PrepararBoleto104(TfvlTitulo& titulo, TBoletoForm& form);
void PrepararBoleto021(TfvlTitulo& titulo, TBoletoForm& form);

// Lines the instruction memo holds on every part before the rest stays off the paper.
inline constexpr int kLinhasInstrucao = 9;

}  // namespace bankslip::forms
