// The reference of `slip-tool --remessa`: the same titles read with JSON.parse, then the same
// remittance bytes written and synced. Usage: node remessa.js TITULOS.json BYTES SAIDA
'use strict';
const fs = require('fs');
const [titulos, bytes, saida] = process.argv.slice(2);
const lidos = JSON.parse(fs.readFileSync(titulos, 'utf8'));
if (!Array.isArray(lidos)) process.exit(1);
const fd = fs.openSync(saida, 'w');
fs.writeSync(fd, fs.readFileSync(bytes));
fs.fsyncSync(fd);
fs.closeSync(fd);
