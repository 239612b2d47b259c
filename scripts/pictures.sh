#!/usr/bin/env bash
# Sets up, builds and writes offscreen pictures of every screen at 320x480,
# 360x640 and 1080x2340 into DIR/<shape>/<screen>.png (default: build/pictures).
#   scripts/pictures.sh [DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(realpath -m "${1:-build/pictures}")"
bash scripts/setup.sh
. scripts/test_env.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target oskra_qt_tests
rm -rf "$out"
OSKRA_PICTURES="$out" build/tests/oskra_qt_tests --gtest_filter=ScreenPictures.* --gtest_brief=1
echo "Pictures of every screen are in $out"
