#!/bin/sh
# What equipe.script left behind, read with outside tools: the listing's PDF and the rows.
# Arguments: zdb-sql, the script's database folder, the listing's PDF.
set -e
zdb_sql=$1 db=$2 pdf=$3
texto=$(pdftotext -layout "$pdf" -)
echo "$texto" | grep -q 'Listagem Equipe de Vendas'
# The document is titled as the listing.
pdfinfo "$pdf" | grep -qx 'Title: *Listagem Equipe de Vendas'
echo "$texto" | grep -q 'EQUIPE CENTRO-OESTE'
# The filter was printed, not the whole list.
if echo "$texto" | grep -q 'EQUIPE ATACADO'; then exit 1; fi
linhas=$("$zdb_sql" "$db" \
  "select e.descricao || ':' || count(m.id_equipe_venda_membro) from zelta_ven.equipe_venda e, zelta_ven.equipe_venda_membro m where e.codigo_equipe_venda = 60 and m.id_equipe_venda = e.id_equipe_venda group by e.descricao" \
  "select u.username || ':' || u.visualiza_pedido_equipe from zelta_ven.equipe_venda_usuario u, zelta_ven.equipe_venda e where e.codigo_equipe_venda = 60 and u.id_equipe_venda = e.id_equipe_venda order by u.username")
# No at closing kept the saved description, both members and both users with their flags.
echo "$linhas" | grep -qx 'EQUIPE LESTE:2'
echo "$linhas" | grep -qx 'BEATRIZ:0'
echo "$linhas" | grep -qx 'PEDRO:1'
