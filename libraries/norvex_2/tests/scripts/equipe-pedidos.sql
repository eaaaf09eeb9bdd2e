-- Orders entered for the team the register created (code 60), invoiced in March 2021, before
-- any of the demo's own orders. ANA has an employee record, GUSTAVO has none, so a user who may
-- not see the team's orders sees only GUSTAVO's order that he typed himself.
-- pedido: seq, company, romaneio, client, agent, team id, region, table, ordered, invoiced, typist
INSERT INTO zelta_ven.PEDIDO
SELECT 990001, 1, 99001, 1, 101, e.ID_EQUIPE_VENDA, 1, 1, '2021-03-09 00:00:00', '2021-03-10 00:00:00', 'PEDRO'
  FROM zelta_ven.EQUIPE_VENDA e WHERE e.CODIGO_EQUIPE_VENDA = 60;
INSERT INTO zelta_ven.PEDIDO
SELECT 990002, 1, 99002, 1, 110, e.ID_EQUIPE_VENDA, 1, 1, '2021-03-11 00:00:00', '2021-03-12 00:00:00', 'BEATRIZ'
  FROM zelta_ven.EQUIPE_VENDA e WHERE e.CODIGO_EQUIPE_VENDA = 60;
INSERT INTO zelta_ven.PEDIDO
SELECT 990003, 1, 99003, 1, 110, e.ID_EQUIPE_VENDA, 1, 2, '2021-03-13 00:00:00', '2021-03-15 00:00:00', 'PEDRO'
  FROM zelta_ven.EQUIPE_VENDA e WHERE e.CODIGO_EQUIPE_VENDA = 60;
-- item_pedido: order, product, table (null: the order's), quantity, weight, unit price, rate
INSERT INTO zelta_ven.ITEM_PEDIDO VALUES (990001, 1, NULL, 2, 3, 40, 2.0);
INSERT INTO zelta_ven.ITEM_PEDIDO VALUES (990002, 1, NULL, 1, 5, 20, 3.0);
INSERT INTO zelta_ven.ITEM_PEDIDO VALUES (990003, 7, NULL, 4, 8, 25, 1.5);
-- nota_saida: seq, company, number, order, client, issued, situation
INSERT INTO zelta_mat.NOTA_SAIDA VALUES (990001, 1, 99001, 990001, 1, '2021-03-10 00:00:00', 'N');
INSERT INTO zelta_mat.NOTA_SAIDA VALUES (990002, 1, 99002, 990002, 1, '2021-03-12 00:00:00', 'N');
INSERT INTO zelta_mat.NOTA_SAIDA VALUES (990003, 1, 99003, 990003, 1, '2021-03-15 00:00:00', 'N');
-- item_saida_produto: seq, invoice, product, unit, quantity, weight, unit price
INSERT INTO zelta_ven.ITEM_SAIDA_PRODUTO VALUES (990001, 990001, 1, 'K', 2, 3, 40);
INSERT INTO zelta_ven.ITEM_SAIDA_PRODUTO VALUES (990002, 990002, 1, 'K', 1, 5, 20);
INSERT INTO zelta_ven.ITEM_SAIDA_PRODUTO VALUES (990003, 990003, 7, 'U', 4, 8, 25);
-- ANA's order was paid in the period: the received half follows the same rule.
-- received: id, company, order, product, table, date, rate, quantity, weight, value, commission
INSERT INTO zelta_fin.CONTA_CORRENTE_AGENTE
  VALUES (990001, 1, 990001, 1, NULL, '2021-03-25 00:00:00', 2.0, 2, 3, 120, 2.4);
