# Sourced by the shell tests. checks_begin NAME starts the checks passing; fail MESSAGE says
# "NAME: MESSAGE" on stderr and fails them, the test going on so that one run tells every
# fault; the test ends with `exit "$status"`. scratch DIR makes DIR afresh, empty, and enters it.
checks_begin() {
  CHECKS_NAME=$1
  status=0
}

fail() {
  echo "$CHECKS_NAME: $*" >&2
  status=1
}

scratch() {
  rm -rf "$1"
  mkdir -p "$1"
  cd "$1" || exit 1
}
