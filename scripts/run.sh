#!/usr/bin/env bash
# Sets up, builds and starts the app. Without a display it runs offscreen
# and writes a picture of the screen it shows.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
args=("$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  export QT_QPA_PLATFORM=offscreen
  args+=(--snapshot "$PWD/build/screen-home.png")
fi
# The stand-in of the association's server on a free loopback port, unless
# OSKRA_SERVER already names a server.
if [ -z "${OSKRA_SERVER:-}" ]; then
  standin_log="$(mktemp)"
  ./build/tools/oskra_standin --port 0 >"$standin_log" 2>&1 &
  standin_pid=$!
  trap 'kill "$standin_pid" 2>/dev/null || true; rm -f "$standin_log"' EXIT
  for _ in $(seq 100); do
    grep -q "listening on" "$standin_log" && break
    sleep 0.05
  done
  OSKRA_SERVER="$(sed -n 's/.*listening on //p' "$standin_log")"
  [ -n "$OSKRA_SERVER" ] || { cat "$standin_log" >&2; exit 1; }
  export OSKRA_SERVER
  echo "Stand-in server at $OSKRA_SERVER"
fi
./build/oskra "${args[@]}"
