select * from(
select emp.codigo_empresa,
       '('||to_char(emp.codigo_empresa,'09')||') '||emp.razao_social razao_social,
       emp.uf,
       emp.cidade ||' - ' ||emp.uf cidade,
       emp.razao_social nome_empresa   ,
       p.filtro_digitacao_pedido
from zelta_fis.empresa emp  ,
     zelta_ven.parametros p
where zelta.permissao_empresa(emp.codigo_empresa) = 1
  and p.codigo_empresa = emp.codigo_empresa
)order by razao_social
