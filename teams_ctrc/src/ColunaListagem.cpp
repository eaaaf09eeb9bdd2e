/*
 * Builds the columns of a tabular report. Each entry gets a bold title in the header band and a
 * database text in the detail band with the same left edge and width. Columns follow the order of
 * the list, and the page turns to landscape when they outgrow it.
 */
#include "teams_ctrc/ColunaListagem.h"

#include "vcl/Controls.h"

void MontaColunasListagem(report::Report& relatorio, report::Band& cabecalho, report::Band& detalhe,
                          report::Pipeline* dados, const std::vector<TColunaListagem>& colunas,
                          const report::FontSpec& fonteDetalhe,
                          std::initializer_list<report::Element*> itensRodape) {
  int n = 0;
  for (const TColunaListagem& c : colunas) {
    ++n;
    auto& titulo = cabecalho.addRightOf<report::Label>(QStringLiteral("QRLabelColuna%1").arg(n));
    titulo.setCaption(c.Titulo);
    titulo.setTop(2);
    titulo.setWidth(c.Largura);
    titulo.setHeight(cabecalho.height() - 3);
    titulo.font().bold = true;
    titulo.setTransparent(true);
    titulo.setAlignment(vcl::qtAlignment(c.AlinhamentoTitulo));
    auto& texto = detalhe.add<report::DBText>(QStringLiteral("QRDBTextColuna%1").arg(n));
    texto.setBounds(titulo.left(), 0, c.Largura, detalhe.height());
    texto.setPipeline(dados);
    texto.setFieldName(c.Campo);
    texto.setAlignment(vcl::qtAlignment(c.Alinhamento));
    texto.setFont(fonteDetalhe);
    // The orientation test keeps this from repeating, so the footer items move right by 328 once,
    // not per column.
    if (texto.right() > relatorio.bandWidth() && !relatorio.pageSetup().landscape()) {
      relatorio.pageSetup().setOrientation(report::PageSetup::Orientation::Landscape);
      for (report::Element* e : itensRodape)
        e->setLeft(e->left() + 328);
    }
    // Tested again because the turn may have widened the band; a column that still does not fit
    // loses both its parts.
    if (texto.right() > relatorio.bandWidth()) {
      cabecalho.remove(titulo);
      detalhe.remove(texto);
    }
  }
}
