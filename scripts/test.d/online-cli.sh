#!/usr/bin/env bash
# Runs `orvane online versions|gift` against the local platform service on a free loopback port: the published
# codes are read, a gift code is redeemed once, refusals and a device without internet exit 1 with their lines.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/test.d/lib/local-platform.sh
"$service" --db "$db" gift add --code WELCOME --content '[{"name":"N_Prism","number":100}]' >/dev/null
"$service" --db "$db" table put LatestVersionCode taptap_cn=1000900 >/dev/null
"$service" --db "$db" table put MinimumVersionCode taptap_cn=1000800 >/dev/null
start_platform
run() {
  "$orvane" --data-dir "$dir/data" online "$@"
}

out=$(run versions)
expect "$out" '"LatestVersionCode": 1000900'
expect "$out" '"MinimumVersionCode": 1000800'

out=$(run gift WELCOME)
expect "$out" '"success": true'
expect "$out" '"name": "N_Prism"'
expect "$out" '"number": 100'
expect "$out" '"error": ""'

if out=$(run gift WELCOME); then fail "a second redemption exited 0"; fi
expect "$out" '"error": "User'"'"'s request was limited."'
if out=$(run gift NOPE --character-id someone); then fail "an unknown code exited 0"; fi
expect "$out" '"error": "Requested CDKey was invalid."'
if out=$(ORVANE_INTERNET_REACHABILITY=NotReachable run gift WELCOME); then fail "no internet exited 0"; fi
expect "$out" '"error": "No internet."'
if out=$(ORVANE_GIFT_HOST=http://192.0.2.1:9 run gift WELCOME); then fail "an off-loopback http host exited 0"; fi
expect "$out" '"error": "Failed to connect server."'

# The service's log names routes, never a code, a character or the token.
log=$(cat "$dir/service.log")
for secret in WELCOME someone "$token"; do
  if grep -qF -- "$secret" <<<"$log"; then fail "the service log holds $secret"; fi
done
echo "online-cli: ok"
