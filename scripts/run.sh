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
exec ./build/oskra "${args[@]}"
