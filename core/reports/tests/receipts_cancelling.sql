-- Three receipts of ANA's order 1 in May 2026 that cancel out, as the server's NUMBER adds them:
-- 2632.28 + 1406.36 - 4038.64 received, 131.614 + 70.318 - 201.932 commission, both exactly 0.
INSERT INTO CONTA_CORRENTE_AGENTE VALUES
  (101, 1, 1, 1, NULL, '2026-05-04 00:00:00', 5.0, 10, 12.5, 2632.28, 131.614),
  (102, 1, 1, 1, NULL, '2026-05-11 00:00:00', 5.0, 5, 6.25, 1406.36, 70.318),
  (103, 1, 1, 1, NULL, '2026-05-18 00:00:00', 5.0, -15, -18.75, -4038.64, -201.932);
