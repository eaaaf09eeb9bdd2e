select /*PRG #347*/ e.codigo_equipe_venda "Código", e.Descricao "Descricao"
  from zelta_ven.equipe_venda e, zelta_ven.equipe_venda_usuario eu
 where e.id_equipe_venda = eu.id_equipe_venda
   and eu.username = user
 order by to_char(e.codigo_equipe_venda,'FM00000')