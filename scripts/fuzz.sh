#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (the fuzz preset, build-fuzz/) and
# runs each for about a minute on its seed corpus in fuzz/corpus/, a few
# targets at once. New inputs go to a temporary folder; a crash leaves its
# input in build-fuzz/findings/.
#   scripts/fuzz.sh                          60 seconds a target, half the cores (all in CI)
#   FUZZ_SECONDS=300 FUZZ_JOBS=4 scripts/fuzz.sh
#   FUZZ_RUNS=1000000 scripts/fuzz.sh        a number of inputs a target instead
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
seconds="${FUZZ_SECONDS:-60}"
# CI has the machine to itself; elsewhere half the cores stay free for builds.
cores="$(nproc)"
[ "${CI:-}" = true ] || cores=$((cores / 2 > 0 ? cores / 2 : 1))
jobs="${FUZZ_JOBS:-$cores}"
targets=(fuzz_replies fuzz_saved_data fuzz_directory fuzz_list_rows fuzz_json fuzz_requests fuzz_login
         fuzz_typed_numbers fuzz_postcode fuzz_image_names fuzz_links fuzz_html fuzz_news)
# The decoders of replies and files get inputs as large as a real reply may be.
large=" fuzz_replies fuzz_saved_data fuzz_directory fuzz_list_rows fuzz_json "
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target "${targets[@]}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" TMPDIR="$work"
mkdir -p "$HOME" build-fuzz/findings
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

run() {
  local t="$1" corpus="fuzz/corpus/${1#fuzz_}" len=()
  mkdir -p "$work/$t"
  [[ "$large" == *" $t "* ]] && len=(-max_len=1048576)
  local budget=(-max_total_time="$seconds")
  [ -n "${FUZZ_RUNS:-}" ] && budget=(-runs="$FUZZ_RUNS")
  # The entropic schedule of this libFuzzer spends most of its time on
  # bookkeeping with targets this large; the plain schedule runs far faster.
  # The progress lines go to a log; it is shown whole only when the run fails.
  if ./build-fuzz/fuzz/"$t" "${budget[@]}" -timeout=10 -rss_limit_mb=3072 -print_funcs=0 "${len[@]}" \
    -entropic=0 -print_final_stats=1 -artifact_prefix="build-fuzz/findings/$t-" "$work/$t" "$corpus" \
    >"$work/$t.log" 2>&1; then
    echo ok >"$work/$t.status"
  else
    echo failed >"$work/$t.status"
  fi
}

echo "== ${#targets[@]} targets, ${jobs} at once, each for ${FUZZ_RUNS:+$FUZZ_RUNS inputs}${FUZZ_RUNS:-${seconds}s}"
running=0
for t in "${targets[@]}"; do
  run "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

failed=0
for t in "${targets[@]}"; do
  echo "== $t"
  if [ "$(cat "$work/$t.status" 2>/dev/null)" = ok ]; then
    grep -E "^(#[0-9]+ +DONE|Done [0-9]+ runs|stat::number_of_executed_units|stat::peak_rss_mb)" "$work/$t.log" || true
    grep -E "cov: [0-9]+" "$work/$t.log" | tail -n 1
  else
    cat "$work/$t.log"
    echo "== $t failed" >&2
    failed=1
  fi
done
exit "$failed"
