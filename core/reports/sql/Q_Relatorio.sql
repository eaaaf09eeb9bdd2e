select z.codigo_equipe_venda,
       z.codigo_equipe_venda id_equipe_venda,
       z.descricao_equipe_venda equipe,
       z.codigo_representante,
       z.codigo_representante||' '||z.nome_representante agente,
       z.comissao aliquota_comissao,
       z.sequencial_tabela_preco,
       z.numero_tabela,
       z.quantidade_faturado,
       z.peso_faturado,
       z.valor_faturado,
       z.quantidade_recebido,
       z.peso_recebido,
       z.valor_recebido,
       z.valor_comissao,
       user usuario,
       count(*)over(partition by z.codigo_equipe_venda, z.codigo_representante order by z.codigo_equipe_venda, z.codigo_representante) quantidade_aliquotas
  from (
        select x.codigo_equipe_venda,
               x.descricao_equipe_venda,
               x.codigo_representante,
               x.nome_representante,
               nvl(x.comissao, 0) comissao,
               x.sequencial_tabela_preco,
               x.numero_tabela,
               sum(nvl(x.valor_faturado, 0)) valor_faturado,
               round(sum(nvl(x.quantidade_faturado, 0)), 3) quantidade_faturado,
               round(sum(nvl(x.peso_faturado, 0)), 2) peso_faturado,
               round(sum(nvl(x.quantidade_recebido, 0)), 3) quantidade_recebido,
               round(sum(nvl(x.peso_recebido, 0)), 2) peso_recebido,
               sum(nvl(x.valor_recebido, 0)) valor_recebido,
               sum(nvl(x.valor_comissao, 0)) valor_comissao
          from (
                select fu.codigo_equipe_venda,
                       fu.descricao_equipe_venda,
                       pd.codigo_representante,
                       rp.razao_social as nome_representante,
                       ip.comissao,
                       pd.sequencial_pedido,
                       nvl(ip.sequencial_tabela_preco,pd.sequencial_tabela_preco) sequencial_tabela_preco,
                       tp.numero_tabela,
                       isp.quantidade as quantidade_faturado,
                       isp.peso as peso_faturado,
                       0 as quantidade_recebido,
                       0 as peso_recebido,
                       nvl((decode(isp.tipo_unidade_medida,'U', isp.quantidade, isp.peso) * isp.valor_unitario),0) valor_faturado,
                       0 as valor_recebido,
                       0 as valor_comissao
                  from zelta_fin.cliente c,
                       zelta_ven.produto pr,
                       zelta_ven.item_saida_produto isp,
                       zelta_fin.regiao_venda rv,
                       zelta_ven.pedido pd,
                       zelta_ven.item_pedido ip,
                       zelta_fis.empresa emp,
                       zelta_mat.nota_saida ns,
                       zelta_fin.representante rp,
                       zelta_ven.tabela_preco tp,
                       zelta_rh.funcionario f,
                       (select evu.id_equipe_venda,
                               evu.visualiza_pedido_equipe,
                               e.codigo_equipe_venda,
                               e.descricao as descricao_equipe_venda
                          from zelta_rh.funcionario f,
                               zelta_ven.equipe_venda_usuario evu,
                               zelta_ven.equipe_venda e
                         where f.username   = user
                           and evu.username = f.username
                           and e.id_equipe_venda = evu.id_equipe_venda) fu
                 where ns.codigo_empresa           = emp.codigo_empresa
                   and ns.sequencial_nota_saida    = isp.sequencial_nota_saida
                   and ns.sequencial_pedido        = pd.sequencial_pedido
                   and ns.codigo_cliente           = c.codigo_cliente
                   and isp.sequencial_produto      = pr.sequencial_produto
                   and pd.sequencial_regiao_venda  = rv.sequencial_regiao_venda
                   and rp.codigo_representante     = pd.codigo_representante
                   and rp.id_entidade              = f.id_entidade (+)
                   and ip.sequencial_pedido        = pd.sequencial_pedido
                   and ip.sequencial_produto       = isp.sequencial_produto
                   and tp.sequencial_tabela_preco  = nvl(ip.sequencial_tabela_preco,pd.sequencial_tabela_preco)
                   and ns.situacao not in ('C','R')
                   and pd.id_equipe_venda          is not null
                   and pd.id_equipe_venda          = fu.id_equipe_venda
                   and nvl(f.username,pd.usuario_digitacao)        = decode(fu.visualiza_pedido_equipe,1,nvl(f.username,pd.usuario_digitacao),user)
                   and pd.codigo_empresa = :codigo_empresa
                   and pd.codigo_representante = decode(:codigo_representante,0, pd.codigo_representante, :codigo_representante)
                   and pd.data_faturamento between :data_inicial and :data_final
                   and ((:filtrar_equipe = 0) or ((:filtrar_equipe = 1) and (fu.codigo_equipe_venda in (select c.caracter from zelta.clausula_in c where c.chave = 10))))
                union all
                select t.codigo_equipe_venda,
                       t.descricao_equipe_venda,
                       t.codigo_representante,
                       t.nome_representante,
                       t.aliquota_comissao,
                       t.sequencial_pedido,
                       t.sequencial_tabela_preco,
                       t.numero_tabela,
                       t.quantidade_faturado,
                       t.peso_faturado,
                       t.quantidade_recebido,
                       t.peso_recebido,
                       t.valor_faturado,
                       t.valor_recebido,
                       t.valor_comissao
                  from table (zelta_fin.pkg_conta_corrente_agente.ppl_ven111_recebido(:codigo_empresa,
                                                                                       :codigo_representante,
                                                                                       :data_inicial,
                                                                                       :data_final,
                                                                                       :filtrar_equipe)) t
               ) x
         group by x.codigo_equipe_venda,
                  x.descricao_equipe_venda,
                  x.codigo_representante,
                  x.nome_representante,
                  x.comissao,
                  x.sequencial_tabela_preco,
                  x.numero_tabela
       ) z
 order by lpad(codigo_equipe_venda,15,0),
          z.codigo_representante,
          z.numero_tabela
