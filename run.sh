#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it with the bundled content. Extra arguments go to orvane.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target orvane
headless=0
for a in "$@"; do [ "$a" = "--headless" ] && headless=1; done
if [ $headless -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: the game window needs a display, and none is set (DISPLAY is empty)." >&2
  echo "        Run './run.sh --headless' to play the frame loop without a window," >&2
  echo "        or start it under a virtual display: 'xvfb-run -a ./run.sh'." >&2
  exit 2
fi
exec ./build/orvane --content "$(pwd)/content" "$@"
