-- VEN111's figures on the demo database worked out apart from the engine, by sqlite3 on the
-- database file, in whole units: quantities and weights in thousandths, prices, amounts and
-- rates in hundredths, invoiced values in hundred-thousandths. Halves round up (every figure
-- is positive). User ZELTA sees every team's orders; the period holds all of the demo's.
-- (|| binds tighter than arithmetic in SQLite: the figures are computed in parentheses.)
-- Output: "D|team|agent|9 figures" per detail row, "R|9 figures" per summary row and
-- "T|8 figures" for the grand total, the figures as the report prints them without
-- separators.
CREATE TEMP TABLE parts AS
SELECT pd.ID_EQUIPE_VENDA team, pd.CODIGO_REPRESENTANTE agent, ip.COMISSAO rate,
       coalesce(ip.SEQUENCIAL_TABELA_PRECO, pd.SEQUENCIAL_TABELA_PRECO) tab,
       cast(round(isp.QUANTIDADE * 1000) AS INTEGER) qf,
       cast(round(isp.PESO * 1000) AS INTEGER) pf,
       cast(round(CASE WHEN isp.TIPO_UNIDADE_MEDIDA = 'U' THEN isp.QUANTIDADE ELSE isp.PESO END
                  * 1000) AS INTEGER) * cast(round(isp.VALOR_UNITARIO * 100) AS INTEGER) vf,
       0 qr, 0 pr, 0 vr, 0 com
  FROM ITEM_SAIDA_PRODUTO isp
  JOIN NOTA_SAIDA ns ON ns.SEQUENCIAL_NOTA_SAIDA = isp.SEQUENCIAL_NOTA_SAIDA
  JOIN PEDIDO pd ON pd.SEQUENCIAL_PEDIDO = ns.SEQUENCIAL_PEDIDO
  JOIN ITEM_PEDIDO ip
    ON ip.SEQUENCIAL_PEDIDO = pd.SEQUENCIAL_PEDIDO AND ip.SEQUENCIAL_PRODUTO = isp.SEQUENCIAL_PRODUTO
 WHERE pd.CODIGO_EMPRESA = 1 AND ns.CODIGO_EMPRESA = 1 AND ns.SITUACAO NOT IN ('C', 'R')
   AND pd.ID_EQUIPE_VENDA IS NOT NULL
UNION ALL
SELECT pd.ID_EQUIPE_VENDA, pd.CODIGO_REPRESENTANTE, cc.ALIQUOTA_COMISSAO,
       coalesce(cc.SEQUENCIAL_TABELA_PRECO, pd.SEQUENCIAL_TABELA_PRECO), 0, 0, 0,
       cast(round(cc.QUANTIDADE_RECEBIDO * 1000) AS INTEGER),
       cast(round(cc.PESO_RECEBIDO * 1000) AS INTEGER),
       cast(round(cc.VALOR_RECEBIDO * 100) AS INTEGER),
       cast(round(cc.VALOR_COMISSAO * 100) AS INTEGER)
  FROM CONTA_CORRENTE_AGENTE cc
  JOIN PEDIDO pd ON pd.SEQUENCIAL_PEDIDO = cc.SEQUENCIAL_PEDIDO
 WHERE cc.CODIGO_EMPRESA = 1 AND pd.CODIGO_EMPRESA = 1 AND pd.ID_EQUIPE_VENDA IS NOT NULL;

-- One row per team, agent, rate (no rate and rate 0 apart) and price table; weights rounded to
-- hundredths as the report's query does.
CREATE TEMP TABLE grouped AS
SELECT e.DESCRICAO team, p.agent, cast(round(coalesce(p.rate, 0) * 100) AS INTEGER) rate,
       tp.NUMERO_TABELA tab, sum(p.qf) qf, (sum(p.pf) + 5) / 10 pf, sum(p.vf) vf, sum(p.qr) qr,
       (sum(p.pr) + 5) / 10 pr, sum(p.vr) vr, sum(p.com) com
  FROM parts p
  JOIN EQUIPE_VENDA e ON e.ID_EQUIPE_VENDA = p.team
  JOIN TABELA_PRECO tp ON tp.SEQUENCIAL_TABELA_PRECO = p.tab
 GROUP BY p.team, p.agent, p.rate, p.tab;

SELECT 'D|' || team || '|' || agent || '|' || qf || '|' || pf || '|' || ((vf + 500) / 1000) || '|'
       || qr || '|' || pr || '|' || vr || '|' || tab || '|' || rate || '|' || com
  FROM grouped;

-- The summary: per price table, the sums of the rows and the commission over the value
-- received in percent.
CREATE TEMP TABLE summary AS
SELECT tab, sum(qf) qf, sum(pf) pf, sum(vf) vf, sum(qr) qr, sum(pr) pr, sum(vr) vr, sum(com) com
  FROM grouped GROUP BY tab;

SELECT 'R|' || qf || '|' || pf || '|' || ((vf + 500) / 1000) || '|' || qr || '|' || pr || '|' || vr
       || '|' || tab || '|' || (CASE WHEN vr = 0 THEN 0 ELSE (com * 20000 + vr) / (2 * vr) END)
       || '|' || com
  FROM summary;

SELECT 'T|' || sum(qf) || '|' || sum(pf) || '|' || ((sum(vf) + 500) / 1000) || '|' || sum(qr) || '|'
       || sum(pr) || '|' || sum(vr) || '|'
       || (CASE WHEN sum(vr) = 0 THEN 0 ELSE (sum(com) * 20000 + sum(vr)) / (2 * sum(vr)) END)
       || '|' || sum(com)
  FROM summary;
