#!/usr/bin/env bash
# Makes the generated assets of the first content pack again: charts, then the songs from the charts, then the
# pictures and the video clips, then the texts and sounds of the shared screens. Every tool is deterministic, so a
# run on a clean checkout reproduces the committed files. Last come the hit sounds and the hit-effect frame sheets.
#
#     tools/content/make-pack.sh [BUILD_DIR]      (default: build)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
cmake --build "$build" --target orvane_chartgen orvane_songsynth orvane_artgen orvane_clipgen orvane_uicontent orvane_hitfxgen orvane
"$build/tools/orvane_chartgen" "$root/content"
"$build/tools/orvane_songsynth" --pack "$root/content"
"$build/tools/orvane_artgen" "$root/content"
"$build/tools/orvane_clipgen" "$root/content"
"$build/tools/orvane_uicontent" "$root/content"
"$build/tools/orvane_hitfxgen" "$root/content"
find "$root/content/Levels" -name 'Chart_*.txt' -print0 | xargs -0 -n1 "$build/orvane" chart check
