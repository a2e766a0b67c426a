#!/usr/bin/env bash
# Runs `orvane online login|logout|cloud latest|cloud sync` from a fresh data folder against the local platform
# service (logins approved at once): a login remembered by later runs, an upload, the newest save read back, a
# conflict with another device, a forced upload, a failing query, and a logout; no token, nickname or user id shows
# in the preferences' dump or the service's log.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/test.d/lib/local-platform.sh
start_platform --auto-approve "Script Tester" --test-controls
export ORVANE_DEVICE_MODEL="Script Desk"
run() {
  "$orvane" --data-dir "$dir/data" online "$@" 2>>"$dir/game.err"
}
# One HTTP request to the service (bash's own socket; no client needed): METHOD PATH BODY [HEADER...].
http() {
  local method=$1 path=$2 body=$3
  shift 3
  exec 3<>"/dev/tcp/127.0.0.1/$(cat "$dir/port")"
  {
    printf '%s %s HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nContent-Type: application/json\r\n' "$method" "$path"
    for header in "$@"; do printf '%s\r\n' "$header"; done
    printf 'Content-Length: %d\r\n\r\n%s' "${#body}" "$body"
  } >&3
  cat <&3
  exec 3<&-
}

if out=$(run cloud latest); then fail "cloud latest without a login exited 0"; fi

out=$(run login)
expect "$out" '"loggedIn": true'
expect "$out" '"name": "Script Tester"'
[ "$(stat -c %a "$dir/data/gameplatform/login")" = 600 ] || fail "the login file is not private"
login_token=$(cat "$dir/data/gameplatform/login")

out=$(run cloud latest)
expect "$out" '"found": false'
out=$(run cloud sync)
expect "$out" '"action": "uploaded"'
out=$(run cloud latest)
expect "$out" '"found": true'
expect "$out" '"device": "Script Desk"'
expect "$out" '"comboCounts": ['
out=$(run cloud sync)
expect "$out" '"action": "uploaded"' # this device's own save

if out=$(ORVANE_DEVICE_MODEL="Other Desk" run cloud sync); then fail "a conflict exited 0"; fi
expect "$out" '"action": "conflict"'
expect "$out" '"cloudDevice": "Script Desk"'
out=$(ORVANE_DEVICE_MODEL="Other Desk" run cloud sync --force)
expect "$out" '"action": "uploaded"'
out=$(run cloud latest)
expect "$out" '"device": "Other Desk"'

expect "$(http POST /test/faults '{"path": "/gamesaves", "status": 500, "method": "GET"}')" '"code":0' 
if out=$(run cloud sync); then fail "a failed query exited 0"; fi
expect "$out" '"action": "failed"'

me=$(http GET /users/me "" "X-Platform-Id: $id" "X-Platform-Key: $token" "Authorization: Bearer $login_token")
object_id=$(sed -n 's/.*"objectId":"\([0-9a-f]*\)".*/\1/p' <<<"$me")
[ ${#object_id} = 24 ] || fail "no user id in: $me"
dump=$("$orvane" --data-dir "$dir/data" prefs dump)
for secret in "$login_token" "Script Tester" "$object_id"; do
  [ -z "$secret" ] && continue
  if grep -qF -- "$secret" <<<"$dump"; then fail "prefs dump shows a secret"; fi
  if grep -qF -- "$secret" "$dir/service.log" "$dir/game.err"; then fail "a log line shows a secret"; fi
done

out=$(run logout)
expect "$out" '"loggedIn": false'
[ ! -e "$dir/data/gameplatform/login" ] || fail "the login file stayed after the logout"
asked=$(grep -c "GET /users/me" "$dir/service.log" || true)
if out=$(run cloud latest); then fail "cloud latest after the logout exited 0"; fi
[ "$(grep -c "GET /users/me" "$dir/service.log" || true)" = "$asked" ] || fail "a logged-out login asked the service"
echo "online-login-cli: all passed"
