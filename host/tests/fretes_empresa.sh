#!/usr/bin/env bash
# The host's freight-bill list started with --company 2 opens on that company and lists its
# bills only (five against company 1's two), on a database of its own. Another company and
# bills may be given: COMPANY and a fixture of this folder.
set -euo pipefail
HOST=$1 PLUGIN=$2 ZDBSQL=$3 FIXTURES=$4 SCRIPT=$5 WORK=$6 COMPANY=${7:-2}
BILLS=$(dirname "$0")/fixtures/${8:-fretes-empresas.sql}
rm -rf "$WORK"
mkdir -p "$WORK/out"
"$ZDBSQL" "$WORK/db" --create >/dev/null
cat "$FIXTURES/companies.sql" "$BILLS" | "$ZDBSQL" "$WORK/db" --script >/dev/null
TEST_PLUGIN=$PLUGIN QT_QPA_PLATFORM=offscreen "$HOST" --db "$WORK/db" --company "$COMPANY" \
  --script "$SCRIPT" --out "$WORK/out" --timeout 10000
