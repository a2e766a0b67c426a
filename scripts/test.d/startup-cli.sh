#!/usr/bin/env bash
# Starts the game headless on a fresh data dir as a player's first launch does: it exits 0 with no error line, and
# the store then holds the language and the character that start-up wrote. Then `orvane version` with and without
# published codes, and its bad input (exit 1).
set -euo pipefail
cd "$(dirname "$0")/../.."
orvane=build/orvane
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

fail() {
  echo "startup-cli: $1" >&2
  exit 1
}
expect() {
  grep -qF -- "$2" <<<"$1" || fail "expected '$2' in: $1"
}

log=$("$orvane" --headless --frames 3 --data-dir "$data" 2>&1) || fail "the headless run failed: $log"
if grep -qi "error" <<<"$log"; then
  fail "the headless run logged an error: $log"
fi
out=$("$orvane" prefs dump --decrypt --data-dir "$data")
expect "$out" '"Lang_Type": 0'
expect "$out" '"Selected_Character_Key": "'

out=$("$orvane" version)
expect "$out" '"BuildIndex": '
expect "$out" '"Version": "'
out=$("$orvane" version --latest 9999999 --minimum 9999999)
expect "$out" '"Success": true,'
expect "$out" '"Target": false,'
expect "$out" '"Popup": "forced",'
expect "$out" '"VersionText": "9.99.99(9999999)"'
if "$orvane" version --latest 1000900 >/dev/null 2>&1; then
  fail "a latest code without a minimum was accepted"
fi
echo "startup-cli: ok"
