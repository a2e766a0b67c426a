#!/usr/bin/env bash
# Runs `orvane chart` as a chart author would, on the fixtures and on files that are not charts: readable charts exit
# 0, and each refusal exits 1 with a reason that names the file.
set -euo pipefail
cd "$(dirname "$0")/../.."
orvane=build/orvane
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fixtures=data/chart/tests/fixtures

fail() {
  echo "chart-cli: $1" >&2
  exit 1
}
# refused TEXT ARGS...: `orvane chart ARGS` exits 1 and its error output holds the text.
refused() {
  local text=$1 code=0
  shift
  "$orvane" chart "$@" >"$work/out" 2>"$work/err" || code=$?
  [ "$code" = 1 ] || fail "'orvane chart $*' exited $code, not 1"
  grep -qF -- "$text" "$work/err" || fail "expected '$text' from 'orvane chart $*', got: $(cat "$work/err")"
}

# readable TEXT ARGS...: `orvane chart ARGS` exits 0 and its output holds the text.
readable() {
  local text=$1 out
  shift
  out=$("$orvane" chart "$@") || fail "'orvane chart $*' failed"
  grep -qF -- "$text" <<<"$out" || fail "expected '$text' from 'orvane chart $*'"
}

readable "readable, version 4" check "$fixtures/basic.stored.txt"
readable "readable, version 4" check --plain "$fixtures/basic.v4.txt"
readable '"Version": 3,' dump "$fixtures/basic.v3.txt"

refused "data/chart is not a regular file" check data/chart
refused "/dev/null is not a regular file" check /dev/null
refused "$fixtures/basic.stored.txt is in the stored form" check --plain "$fixtures/basic.stored.txt"
refused "$fixtures/basic.stored.txt is in the stored form already" encode "$fixtures/basic.stored.txt"
truncate -s 65M "$work/big.txt"
refused "a chart may have at most 64 MB" dump "$work/big.txt"
printf '#4\n^? 1\n^ 0 Infinity\n' >"$work/infinite.txt"
refused "The tempo Infinity is not a finite number." check --plain "$work/infinite.txt"
printf 'ver,3;offset,NaN;bpmGp,0,120;' >"$work/nan.txt"
refused 'field 1 "NaN" is not a finite offset.' check "$work/nan.txt"
echo "chart-cli: passed"
