#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it with the bundled content. Extra arguments go to orvane.
# The local game-platform service (login, cloud saves, gift codes, version codes) is started beside it on
# 127.0.0.1:8765 unless something listens there already, and stopped with the game.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target orvane orvane_platform
headless=0
data_dir=""
previous=""
for a in "$@"; do
  [ "$a" = "--headless" ] && headless=1
  [ "$previous" = "--data-dir" ] && data_dir="$a"
  case "$a" in --data-dir=*) data_dir="${a#--data-dir=}" ;; esac
  previous="$a"
done
if [ $headless -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: the game window needs a display, and none is set (DISPLAY is empty)." >&2
  echo "        Run './run.sh --headless' to play the frame loop without a window," >&2
  echo "        or start it under a virtual display: 'xvfb-run -a ./run.sh'." >&2
  exit 2
fi

# The player's data folder, as the game chooses it.
if [ -z "$data_dir" ]; then
  if [ "${XDG_DATA_HOME:-}" != "" ] && [ "${XDG_DATA_HOME:0:1}" = "/" ]; then
    data_dir="$XDG_DATA_HOME/orvane"
  else
    data_dir="${HOME:-$(pwd)}/.local/share/orvane"
  fi
fi

service_pid=""
stop_service() {
  if [ -n "$service_pid" ]; then
    kill -TERM "$service_pid" 2>/dev/null || true
    wait "$service_pid" 2>/dev/null || true
  fi
}
if ! (exec 3<>/dev/tcp/127.0.0.1/8765) 2>/dev/null; then
  mkdir -p "$data_dir"
  db="$data_dir/platform.db"
  config=content/Config/Online.json
  client_id=$(sed -n 's/^ *"TapChinaClientId": *"\([^"]*\)".*/\1/p' "$config")
  client_token=$(sed -n 's/^ *"TapChinaClientToken": *{ *"value": *"\([^"]*\)".*/\1/p' "$config")
  build_index=$(sed -n 's/^ *"BuildIndex": *\([0-9]*\).*/\1/p' content/Config/Game.json)
  printf '%s' "$client_token" | ./build/orvane_platform --db "$db" app add --client-id "$client_id"
  port_file=$(mktemp)
  rm -f "$port_file"
  ./build/orvane_platform --db "$db" serve --listen 127.0.0.1:8765 --port-file "$port_file" \
    --seed-version-code "$build_index" 2>>"$data_dir/platform.log" >/dev/null &
  service_pid=$!
  trap stop_service EXIT
  for _ in $(seq 100); do
    [ -s "$port_file" ] && break
    kill -0 "$service_pid" 2>/dev/null || { echo "run.sh: the platform service did not start (see $data_dir/platform.log)" >&2; service_pid=""; break; }
    sleep 0.05
  done
  rm -f "$port_file"
fi

status=0
./build/orvane --content "$(pwd)/content" "$@" || status=$?
exit $status
