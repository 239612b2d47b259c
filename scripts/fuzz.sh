#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (the fuzz preset, build-fuzz/) and
# runs each for about a minute on its seed corpus in fuzz/corpus/. New inputs
# go to a temporary folder; a crash leaves its input in build-fuzz/findings/.
#   scripts/fuzz.sh            60 seconds a target
#   FUZZ_SECONDS=300 scripts/fuzz.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
seconds="${FUZZ_SECONDS:-60}"
targets=(fuzz_replies fuzz_saved_data fuzz_directory fuzz_list_rows)
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target "${targets[@]}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" TMPDIR="$work"
mkdir -p "$HOME" build-fuzz/findings
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
for t in "${targets[@]}"; do
  corpus="fuzz/corpus/${t#fuzz_}"
  mkdir -p "$work/$t"
  echo "== $t for ${seconds}s on $corpus"
  # The entropic schedule of this libFuzzer spends most of its time on
  # bookkeeping with targets this large; the plain schedule runs far faster.
  # The progress lines go to a log; it is shown whole only when the run fails.
  if ! ./build-fuzz/fuzz/"$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=3072 -print_funcs=0 \
    -entropic=0 -print_final_stats=1 -artifact_prefix="build-fuzz/findings/$t-" "$work/$t" "$corpus" \
    >"$work/$t.log" 2>&1; then
    cat "$work/$t.log"
    echo "== $t failed" >&2
    exit 1
  fi
  tail -n 12 "$work/$t.log"
done
