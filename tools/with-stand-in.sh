#!/usr/bin/env bash
# Runs a command with the service stand-in listening on a free loopback port;
# PARCELDESK_SERVICE points the apps (and tests) at it. The stand-in stops afterwards.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sim="$root/build/native/tools/courier-sim/courier-sim"
state=$(mktemp -d)
"$sim" --port 0 --port-file "$state/port" --log "$state/requests.jsonl" >"$state/out" 2>&1 &
sim_pid=$!
trap 'kill $sim_pid 2>/dev/null || true; rm -rf "$state"' EXIT
for _ in $(seq 100); do
  [ -s "$state/port" ] && break
  sleep 0.1
done
[ -s "$state/port" ] || { echo "the service stand-in did not start:"; cat "$state/out"; exit 1; }
export PARCELDESK_SERVICE="127.0.0.1:$(cat "$state/port")"
echo "service stand-in at $PARCELDESK_SERVICE"
"$@"
