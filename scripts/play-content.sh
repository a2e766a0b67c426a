#!/usr/bin/env bash
# Plays every chart of the content pack through `orvane play` (headless): the perfect touches of each chart score
# 2,000,000 with AllPrecise, and a script that touches nothing scores 0 with every note Miss.
#
#     scripts/play-content.sh path/to/orvane
set -euo pipefail
cd "$(dirname "$0")/.."
orvane=${1:-build/orvane}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
printf '# no touches at all\n' >"$data/none.txt"

fail() {
  echo "play-content: $1" >&2
  exit 1
}
expect() { # OUTPUT TEXT WHAT
  grep -qF -- "$2" <<<"$1" || fail "$3: expected '$2'"
}

charts=0
for asset in content/Levels/*/*/Level.asset; do
  dir=$(dirname "$asset")
  id=$(sed -n 's/^ *"identifier": *"\([^"]*\)".*/\1/p' "$asset" | head -n 1)
  for chart in "$dir"/Chart_*.txt; do
    [ -e "$chart" ] || continue
    difficulty=$(basename "$chart" .txt)
    difficulty=${difficulty#Chart_}
    what="$id $difficulty"
    out=$("$orvane" --data-dir "$data" play --headless --touches perfect --level "$id" --difficulty "$difficulty") ||
      fail "$what: orvane play failed"
    expect "$out" '"Score": 2000000,' "$what (perfect)"
    expect "$out" '"ComboState": "AllPrecise",' "$what (perfect)"
    out=$("$orvane" --data-dir "$data" play --headless --touches "$data/none.txt" --level "$id" --difficulty "$difficulty") ||
      fail "$what: orvane play failed"
    expect "$out" '"Score": 0,' "$what (no touches)"
    if grep -qE '"Accuracy": "(Precise|Great|Blur)"' <<<"$out"; then
      fail "$what (no touches): a note was judged other than Miss"
    fi
    charts=$((charts + 1))
  done
done
[ "$charts" -gt 0 ] || fail "no charts found under content/Levels"
echo "play-content: $charts charts, perfect 2000000 AllPrecise and untouched 0 on each"
