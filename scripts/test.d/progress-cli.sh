#!/usr/bin/env bash
# Runs `orvane progress` as support would, on a fresh data dir and the bundled content: balances are saved and read
# back, a play is stored as the best result, a difficulty is unlocked by paying its cost, and bad input exits 1.
set -euo pipefail
cd "$(dirname "$0")/../.."
orvane=build/orvane
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

fail() {
  echo "progress-cli: $1" >&2
  exit 1
}
# expect OUTPUT TEXT: the JSON output holds the text.
expect() {
  grep -qF -- "$2" <<<"$1" || fail "expected '$2' in: $1"
}
run() {
  "$orvane" progress "$@" --data-dir "$data"
}

out=$(run show)
expect "$out" '"Prism": 0,'
expect "$out" '"Best": {}'

run set --prism 250 --fluidium 7 --exp 320 >/dev/null
out=$(run show)
expect "$out" '"Prism": 250,'
expect "$out" '"Fluidium": 7,'
expect "$out" '"MirrorLevel": 2,'
expect "$out" '"ExpOver": 20,'

out=$(run play AuroraDrift HC --precise 98 --great 2)
expect "$out" '"Key": "AuroraDrift_8",'
expect "$out" '"FirstPlay": true,'
expect "$out" '"Score": 1990000,'
out=$(run play AuroraDrift 8 --precise 50 --miss 50)
expect "$out" '"FirstPlay": false,'
expect "$out" '"Best": 1990000,'
expect "$(run show)" '"AuroraDrift_8": 1990000'

out=$(run unlock AuroraDrift HC)
expect "$out" '"WasUnlocked": false,'
expect "$out" '"Passed": true,'
expect "$out" '"Unlocked": true,'
expect "$out" '"Prism": 50,'
expect "$(run unlock AuroraDrift HC)" '"WasUnlocked": true,'

for bad in "play Nowhere HC --precise 1" "play AuroraDrift XX --precise 1" "unlock AuroraDrift ER" \
  "play AuroraDrift EZ" "play AuroraDrift EZ --great -1"; do
  code=0
  # shellcheck disable=SC2086
  run $bad >/dev/null 2>&1 || code=$?
  [ "$code" = 1 ] || fail "'orvane progress $bad' exited $code, not 1"
done
echo "progress-cli: passed"
