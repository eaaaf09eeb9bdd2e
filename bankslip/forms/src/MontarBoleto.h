#pragma once

namespace report {
class Report;
class Band;
}  // namespace report

namespace bankslip::forms {

struct EstiloBoleto;

struct BandasBoleto {
  report::Band* entrega;
  report::Band* recibo;
  report::Band* registro;
  report::Band* compensacao;
};
// Page setup, the four bands and every box, title and field of the form.
BandasBoleto MontarBoleto(report::Report& relatorio, const EstiloBoleto& estilo);

}  // namespace bankslip::forms
