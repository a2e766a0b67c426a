#!/usr/bin/env bash
# Runs `orvane ui slider` and `orvane ui scroll` as a reviewer would: the slider texts with their halves-to-even
# cases, the DSP round trip, the slider of marks and its labels, the scroll index writes, and bad input exiting 1.
set -euo pipefail
cd "$(dirname "$0")/../.."
orvane=build/orvane
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

fail() {
  echo "ui-widgets-cli: $1" >&2
  exit 1
}
# expect TEXT ARGS...: the output of `orvane ui ARGS` is exactly TEXT.
expect() {
  local want=$1
  shift
  local out
  out=$("$orvane" --data-dir "$data" ui "$@" 2>/dev/null) || fail "orvane ui $* failed"
  [[ "$out" == "$want" ]] || fail "orvane ui $*: expected $want, got $out"
}

expect '{"value":0.5,"position":0.5,"text":"50%"}' slider --mode Percent --range 0,1 --write 0.5
expect '{"value":12.5,"position":0.5625,"text":"+12ms"}' slider --mode Offset --range -100,100 --write 12.5
expect '{"value":0.0,"position":0.5,"text":"+0ms"}' slider --mode Offset --range -100,100 --write 0
expect '{"value":1.25,"position":0.25,"text":"3.5X"}' slider --mode NoteSpeed --range 1,2 --write 1.25
expect '{"value":3.0,"position":0.0,"text":"3"}' slider --mode Int --range 3,3 --write 3
expect '{"value":64.0,"position":0.0,"text":"64X"}' slider --mode DSP --range 1,7 --write -5
for n in 1 2 3 4 5 6 7; do
  v=$((32 << n))
  out=$("$orvane" --data-dir "$data" ui slider --mode DSP --range 1,7 --write "$v" 2>/dev/null)
  grep -qF "\"text\":\"${v}X\"" <<<"$out" || fail "DSP $v read back as $out"
done
expect '{"value":6,"position":1.0,"text":"***"}' slider --param FrameRate --marks 7 --write 6
expect '{"value":6,"position":1.0,"text":"4096"}' slider --param DspBuffer --marks 7 --write 6
expect '{"value":2,"position":0.0,"text":"256"}' slider --param DspBuffer --marks 1 --write 2

expect '{"write":2.4,"scrollIndex":2.4,"nowIndex":2,"events":[2]}
{"write":2.6,"scrollIndex":2.6,"nowIndex":3,"events":[3]}
{"write":2.5,"scrollIndex":2.5,"nowIndex":2,"events":[2]}
{"write":9.0,"scrollIndex":4.0,"nowIndex":4,"events":[4]}
{"write":-0.7,"scrollIndex":4.0,"nowIndex":4,"events":[]}' scroll --length 5 --write 2.4 --write 2.6 --write 2.5 --write 9 --write -0.7
expect '{"write":1.0,"scrollIndex":0.0,"nowIndex":0,"events":[]}' scroll --length 0 --write 1

for bad in "slider --mode Bad --range 0,1 --write 1" "slider --mode Int --write 1" "slider --mode Int --range 1 --write 1" \
  "slider --param FrameRate --marks 3 --write x" "slider --mode Int --param FrameRate --range 0,1 --write 1" \
  "scroll --length -1 --write 1" "scroll --length 3 --write abc"; do
  # shellcheck disable=SC2086
  if "$orvane" --data-dir "$data" ui $bad >/dev/null 2>&1; then
    fail "orvane ui $bad should exit 1"
  fi
done
echo "ui-widgets-cli: ok"
