#include "reports/U_RComissoesFaturamentoLiquidacaoSql.h"

namespace {

// The detail statement, one entry per line.
const char16_t* const kRelatorio[] = {
    u"select z.codigo_equipe_venda,",
    u"       z.codigo_equipe_venda id_equipe_venda,",
    u"       z.descricao_equipe_venda equipe,",
    u"       z.codigo_representante,",
    u"       z.codigo_representante||' '||z.nome_representante agente,",
    u"       z.comissao aliquota_comissao,",
    u"       z.sequencial_tabela_preco,",
    u"       z.numero_tabela,",
    u"       z.quantidade_faturado,",
    u"       z.peso_faturado,",
    u"       z.valor_faturado,",
    u"       z.quantidade_recebido,",
    u"       z.peso_recebido,",
    u"       z.valor_recebido,",
    u"       z.valor_comissao,",
    u"       user usuario,",
    u"       count(*)over(partition by z.codigo_equipe_venda, z.codigo_representante order by "
    u"z.codigo_equipe_venda, z.codigo_representante) quantidade_aliquotas",
    u"  from (",
    u"        select x.codigo_equipe_venda,",
    u"               x.descricao_equipe_venda,",
    u"               x.codigo_representante,",
    u"               x.nome_representante,",
    u"               nvl(x.comissao, 0) comissao,",
    u"               x.sequencial_tabela_preco,",
    u"               x.numero_tabela,",
    u"               sum(nvl(x.valor_faturado, 0)) valor_faturado,",
    u"               round(sum(nvl(x.quantidade_faturado, 0)), 3) quantidade_faturado,",
    u"               round(sum(nvl(x.peso_faturado, 0)), 2) peso_faturado,",
    u"               round(sum(nvl(x.quantidade_recebido, 0)), 3) quantidade_recebido,",
    u"               round(sum(nvl(x.peso_recebido, 0)), 2) peso_recebido,",
    u"               sum(nvl(x.valor_recebido, 0)) valor_recebido,",
    u"               sum(nvl(x.valor_comissao, 0)) valor_comissao",
    u"          from (",
    u"                select fu.codigo_equipe_venda,",
    u"                       fu.descricao_equipe_venda,",
    u"                       pd.codigo_representante,",
    u"                       rp.razao_social as nome_representante,",
    u"                       ip.comissao,",
    u"                       pd.sequencial_pedido,",
    u"                       nvl(ip.sequencial_tabela_preco,pd.sequencial_tabela_preco) "
    u"sequencial_tabela_preco,",
    u"                       tp.numero_tabela,",
    u"                       isp.quantidade as quantidade_faturado,",
    u"                       isp.peso as peso_faturado,",
    u"                       0 as quantidade_recebido,",
    u"                       0 as peso_recebido,",
    u"                       nvl((decode(isp.tipo_unidade_medida,'U', isp.quantidade, isp.peso) * "
    u"isp.valor_unitario),0) valor_faturado,",
    u"                       0 as valor_recebido,",
    u"                       0 as valor_comissao",
    u"                  from zelta_fin.cliente c,",
    u"                       zelta_ven.produto pr,",
    u"                       zelta_ven.item_saida_produto isp,",
    u"                       zelta_fin.regiao_venda rv,",
    u"                       zelta_ven.pedido pd,",
    u"                       zelta_ven.item_pedido ip,",
    u"                       zelta_fis.empresa emp,",
    u"                       zelta_mat.nota_saida ns,",
    u"                       zelta_fin.representante rp,",
    u"                       zelta_ven.tabela_preco tp,",
    u"                       zelta_rh.funcionario f,",
    u"                       (select evu.id_equipe_venda,",
    u"                               evu.visualiza_pedido_equipe,",
    u"                               e.codigo_equipe_venda,",
    u"                               e.descricao as descricao_equipe_venda",
    u"                          from zelta_rh.funcionario f,",
    u"                               zelta_ven.equipe_venda_usuario evu,",
    u"                               zelta_ven.equipe_venda e",
    u"                         where f.username   = user",
    u"                           and evu.username = f.username",
    u"                           and e.id_equipe_venda = evu.id_equipe_venda) fu",
    u"                 where ns.codigo_empresa           = emp.codigo_empresa",
    u"                   and ns.sequencial_nota_saida    = isp.sequencial_nota_saida",
    u"                   and ns.sequencial_pedido        = pd.sequencial_pedido",
    u"                   and ns.codigo_cliente           = c.codigo_cliente",
    u"                   and isp.sequencial_produto      = pr.sequencial_produto",
    u"                   and pd.sequencial_regiao_venda  = rv.sequencial_regiao_venda",
    u"                   and rp.codigo_representante     = pd.codigo_representante",
    u"                   and rp.id_entidade              = f.id_entidade (+)",
    u"                   and ip.sequencial_pedido        = pd.sequencial_pedido",
    u"                   and ip.sequencial_produto       = isp.sequencial_produto",
    u"                   and tp.sequencial_tabela_preco  = "
    u"nvl(ip.sequencial_tabela_preco,pd.sequencial_tabela_preco)",
    u"                   and ns.situacao not in ('C','R')",
    u"                   and pd.id_equipe_venda          is not null",
    u"                   and pd.id_equipe_venda          = fu.id_equipe_venda",
    u"                   and nvl(f.username,pd.usuario_digitacao)        = "
    u"decode(fu.visualiza_pedido_equipe,1,nvl(f.username,pd.usuario_digitacao),user)",
    u"                   and pd.codigo_empresa = :codigo_empresa",
    u"                   and pd.codigo_representante = decode(:codigo_representante,0, "
    u"pd.codigo_representante, :codigo_representante)",
    u"                   and pd.data_faturamento between :data_inicial and :data_final",
    u"                   and ((:filtrar_equipe = 0) or ((:filtrar_equipe = 1) and "
    u"(fu.codigo_equipe_venda in (select c.caracter from zelta.clausula_in c where c.chave = "
    u"10))))",
    u"                union all",
    u"                select t.codigo_equipe_venda,",
    u"                       t.descricao_equipe_venda,",
    u"                       t.codigo_representante,",
    u"                       t.nome_representante,",
    u"                       t.aliquota_comissao,",
    u"                       t.sequencial_pedido,",
    u"                       t.sequencial_tabela_preco,",
    u"                       t.numero_tabela,",
    u"                       t.quantidade_faturado,",
    u"                       t.peso_faturado,",
    u"                       t.quantidade_recebido,",
    u"                       t.peso_recebido,",
    u"                       t.valor_faturado,",
    u"                       t.valor_recebido,",
    u"                       t.valor_comissao",
    u"                  from table "
    u"(zelta_fin.pkg_conta_corrente_agente.ppl_ven111_recebido(:codigo_empresa,",
    u"                                                                                       "
    u":codigo_representante,",
    u"                                                                                       "
    u":data_inicial,",
    u"                                                                                       "
    u":data_final,",
    u"                                                                                       "
    u":filtrar_equipe)) t",
    u"               ) x",
    u"         group by x.codigo_equipe_venda,",
    u"                  x.descricao_equipe_venda,",
    u"                  x.codigo_representante,",
    u"                  x.nome_representante,",
    u"                  x.comissao,",
    u"                  x.sequencial_tabela_preco,",
    u"                  x.numero_tabela",
    u"       ) z",
    u" order by lpad(codigo_equipe_venda,15,0),",
    u"          z.codigo_representante,",
    u"          z.numero_tabela",
};

const char16_t* const kEmpresa[] = {
    u"select * from(",
    u"select emp.codigo_empresa,",
    u"       '('||to_char(emp.codigo_empresa,'09')||') '||emp.razao_social razao_social,",
    u"       emp.uf,",
    u"       emp.cidade ||' - ' ||emp.uf cidade,",
    u"       emp.razao_social nome_empresa   ,",
    u"       p.filtro_digitacao_pedido",
    u"from zelta_fis.empresa emp  ,",
    u"     zelta_ven.parametros p",
    u"where zelta.permissao_empresa(emp.codigo_empresa) = 1",
    u"  and p.codigo_empresa = emp.codigo_empresa",
    u")order by razao_social",
};

const char16_t* const kResumoInicio[] = {
    u"select z.numero_tabela",
    u"      ,sum(z.quantidade_faturado) quantidade_faturado",
    u"      ,sum(z.peso_faturado) peso_faturado",
    u"      ,sum(z.valor_faturado) valor_faturado",
    u"      ,sum(z.quantidade_recebido) quantidade_recebido",
    u"      ,sum(z.peso_recebido) peso_recebido",
    u"      ,sum(z.valor_recebido) valor_recebido",
    u"      ,sum(z.valor_comissao) valor_comissao",
    u"      ,round(case when sum(z.valor_recebido) = 0 then 0 else (sum(z.valor_comissao) / "
    u"sum(z.valor_recebido))*100 end, 2) aliquota_comissao",
    u" from (",
};

const char16_t* const kResumoFim[] = {
    u" ) z group by z.numero_tabela",
    u"     order by sum(z.valor_recebido) desc",
};

template <size_t N>
void adiciona(TStringList& sql, const char16_t* const (&linhas)[N], bool semUsuario = false) {
  for (const char16_t* linha : linhas) {
    const QString texto = QString::fromUtf16(linha);
    // The summary sums the detail without its user column.
    if (semUsuario && texto.trimmed() == QLatin1String("user usuario,")) continue;
    sql.Add(texto);
  }
}

}  // namespace

TStringList SqlEmpresa() {
  TStringList sql;
  adiciona(sql, kEmpresa);
  return sql;
}

TStringList SqlRelatorio() {
  TStringList sql;
  adiciona(sql, kRelatorio);
  return sql;
}

TStringList SqlResumo() {
  TStringList sql;
  adiciona(sql, kResumoInicio);
  adiciona(sql, kRelatorio, true);
  adiciona(sql, kResumoFim);
  return sql;
}
