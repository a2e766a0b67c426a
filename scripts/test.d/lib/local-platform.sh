# Sourced by the online CLI checks: a temporary folder, the local platform service with one registered app on a
# free loopback port (start_platform [serve options...]: sets $url and $db), the game's settings pointed at it, and
# the shared failure helpers. The service stops and the folder goes when the script exits.
orvane=build/orvane
service=build/orvane_platform
dir=$(mktemp -d)
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$dir"
}
trap cleanup EXIT

fail() {
  echo "$(basename "$0" .sh): $1" >&2
  exit 1
}
expect() {
  grep -qF -- "$2" <<<"$1" || fail "expected '$2' in: $1"
}

id=orvanescriptclient
token=ScriptToken0123456789abcdefABCDEFghijklm
db="$dir/platform.db"
echo "$token" | "$service" --db "$db" app add --client-id "$id"

start_platform() {
  "$service" --db "$db" serve --listen 127.0.0.1:0 --port-file "$dir/port" "$@" >"$dir/service.out" \
    2>"$dir/service.log" &
  pid=$!
  for _ in $(seq 200); do [ -s "$dir/port" ] && break; sleep 0.05; done
  [ -s "$dir/port" ] || fail "the service did not start: $(cat "$dir/service.log")"
  url="http://127.0.0.1:$(cat "$dir/port")"
  export ORVANE_TAP_CHINA_CLIENT_ID=$id ORVANE_TAP_CHINA_CLIENT_TOKEN=$token ORVANE_TAP_CHINA_CLIENT_URL=$url
  export ORVANE_TAP_CHINA_BILLBOARD_URL=$url ORVANE_GIFT_HOST=$url
  export ORVANE_INTERNET_REACHABILITY=ReachableViaLocalAreaNetwork
}
