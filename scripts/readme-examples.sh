#!/usr/bin/env bash
# Every example the READMEs show runs as written. A fenced block is, by its kind:
#   sh     commands, run line by line from a scratch folder that holds the checkout's folders
#          and `build/` as this build tree (so `build/...` and `tools/...` mean what they say);
#   (none) in host/README.md a host script, run by erp-host on a fresh demo database; elsewhere
#          a contract unit's definition file when it starts with `unit `, read by contract-gen;
#   text   a synopsis, cpp a fragment of code: shown, not run.
# A command CTest cannot run here is in NOT_HERE below, with where it runs instead; any other
# block, or a line that fails, fails the test.
#   readme-examples.sh SOURCE_DIR BUILD_DIR WORK_DIR
set -uo pipefail
ROOT=$1 BUILD=$2 WORK=$3
rm -rf "$WORK"
mkdir -p "$WORK"
. "$ROOT/scripts/host-env.sh"
host_env "$BUILD"

# command (as the README writes it, without its comment) | where it runs instead
NOT_HERE=$(cat <<'LIST'
./test.sh|CI runs it (.ci/run), and this test is one of its tests
./test.sh -N|the same script, building only
./demo.sh|its install and build steps are CI's; its run is scripts/run-demo.sh, below
build/bench/cnab/cnab_bench|a benchmark takes minutes; every program is built by ./test.sh
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DNV_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo|CI's fuzz stage builds build-fuzz so
cmake --build build-fuzz --target fuzz_retorno fuzz_titulo fuzz_sql|CI's fuzz stage builds these targets
mkdir -p corpus/sql|the longer fuzz run's folder
build-fuzz/fuzz/fuzz_sql -max_total_time=1200 -max_len=16384 -rss_limit_mb=4096 \|20 minutes; CI's fuzz stage runs each target for 20000 inputs
corpus/sql build-fuzz/fuzz/seeds/sql|the same command's second line
LIST
)

status=0
ran=0
# The scratch folder: the checkout's folders beside build/ as this build tree.
SCRATCH="$WORK/checkout"
mkdir -p "$SCRATCH"
for entry in "$ROOT"/*; do
  [ "$(basename "$entry")" = build ] || ln -s "$entry" "$SCRATCH/"
done
ln -s "$BUILD" "$SCRATCH/build"

runCommands() {  # README, first line, block file
  local line command at=$(($2 - 1))
  while IFS= read -r line; do
    at=$((at + 1))
    command=$(sed -E 's/[[:space:]]+# .*$//; s/^[[:space:]]+//; s/[[:space:]]+$//' <<<"$line")
    [ -z "$command" ] && continue
    if grep -qxF -- "$command" < <(cut -d'|' -f1 <<<"$NOT_HERE"); then
      echo "$1:$at: not run here ($(grep -F -- "$command|" <<<"$NOT_HERE" | head -1 | cut -d'|' -f2)): $command"
      continue
    fi
    echo "$1:$at: $command"
    if ! (cd "$SCRATCH" && bash -c "$command") >"$WORK/out.txt" 2>&1; then
      echo "--- $1:$at: failed:"
      cat "$WORK/out.txt"
      status=1
    fi
    ran=$((ran + 1))
  done <"$3"
}

runScript() {  # README, first line, block file
  local db="$WORK/db-$ran"
  echo "$1:$2: host script"
  if ! "$BUILD/host/erp-host" --db "$db" --demo --script "$3" --out "$WORK/out-$ran" \
      >"$WORK/out.txt" 2>&1; then
    echo "--- $1:$2: the script failed:"
    cat "$WORK/out.txt"
    status=1
  fi
  ran=$((ran + 1))
}

runDefinition() {  # README, first line, block file
  echo "$1:$2: contract definition"
  mkdir -p "$WORK/contract-$ran"
  cp "$3" "$WORK/contract-$ran/example.contract"
  if ! "$BUILD/services/contract-gen" "$WORK/contract-$ran" "$WORK/contract-$ran/example.contract" \
      >"$WORK/out.txt" 2>&1; then
    echo "--- $1:$2: contract-gen refused it:"
    cat "$WORK/out.txt"
    status=1
  fi
  ran=$((ran + 1))
}

while IFS= read -r readme; do
  block="$WORK/block"
  kind="" start=0 n=0 inside=0
  while IFS= read -r line; do
    n=$((n + 1))
    if [[ $line =~ ^\`\`\`(.*)$ ]]; then
      if [ $inside = 0 ]; then
        inside=1 kind=${BASH_REMATCH[1]} start=$((n + 1))
        : >"$block"
        continue
      fi
      inside=0
      case "$kind" in
        sh) runCommands "$readme" "$start" "$block" ;;
        text | cpp) ;;
        "")
          if [ "$readme" = host/README.md ]; then
            runScript "$readme" "$start" "$block"
          elif head -1 "$block" | grep -q '^unit '; then
            runDefinition "$readme" "$start" "$block"
          else
            echo "--- $readme:$start: a block of no kind this test knows how to run"
            status=1
          fi
          ;;
        *)
          echo "--- $readme:$start: a block of kind \"$kind\", which this test does not run"
          status=1
          ;;
      esac
      continue
    fi
    [ $inside = 1 ] && printf '%s\n' "$line" >>"$block"
  done <"$ROOT/$readme"
done < <(cd "$ROOT" && git ls-files '*README.md' 2>/dev/null || find . -name README.md -printf '%P\n')

# What ./demo.sh runs once it has installed and built: the demo script on the offscreen platform.
echo "README.md: ./demo.sh's run: scripts/run-demo.sh"
if ! "$ROOT/scripts/run-demo.sh" "$BUILD" >"$WORK/out.txt" 2>&1; then
  echo "--- the demo's run failed:"
  cat "$WORK/out.txt"
  status=1
fi

echo "$ran examples run"
[ "$ran" -gt 0 ] || status=1
exit "$status"
