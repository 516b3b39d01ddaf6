#!/usr/bin/env bash
# Runs the libFuzzer targets, built with the `fuzz` preset (clang, ASan + UBSan; a report stops the run
# and leaves the input in build-fuzz/artifacts/).
#
#   tools/fuzz.sh TARGET [SECONDS]   fuzz one target for a bounded time (60 s by default), from the seeds
#                                    in fuzz/TARGET/corpus; new inputs go to fuzz/corpus-work/TARGET
#   tools/fuzz.sh --ci [RUNS]        every target for a fixed number of runs on its seeds (CI); keeps nothing
#   tools/fuzz.sh --list             the targets
#
# Targets: the readers of outside data, one folder under fuzz/ each.
set -euo pipefail
cd "$(dirname "$0")/.."
targets=(save save_tool scene ui_document style animation sprites preferences png line_files)
usage() { echo "usage: $0 TARGET [SECONDS] | $0 --ci [RUNS] | $0 --list" >&2; exit 2; }
is_number() { case $1 in '' | *[!0-9]*) return 1 ;; esac; }
known() { local t; for t in "${targets[@]}"; do [ "$t" = "$1" ] && return 0; done; return 1; }

# Runs one target: run TARGET WORK_DIR libFuzzer-options...
run() {
  local target=$1 work=$2
  shift 2
  mkdir -p "$work" build-fuzz/artifacts
  ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} "build-fuzz/bin/fuzz_$target" -timeout=10 -rss_limit_mb=2048 \
    -max_len=16384 -artifact_prefix="build-fuzz/artifacts/$target-" -print_final_stats=1 "$@" \
    "$work" "fuzz/$target/corpus"
}

case ${1:-} in
  --list) printf '%s\n' "${targets[@]}" ;;
  --ci)
    runs=${2:-500}
    is_number "$runs" || usage
    [ -d build-fuzz ] || { cmake --preset fuzz >/dev/null; cmake --build --preset fuzz -j"$(nproc)"; }
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    for target in "${targets[@]}"; do
      # A fixed seed and count: the same inputs every time, beyond the seeds themselves.
      if ! run "$target" "$scratch/$target" -runs="$runs" -seed=1 >"$scratch/$target.log" 2>&1; then
        cat "$scratch/$target.log" >&2
        echo "fuzz: $target failed; see build-fuzz/artifacts/" >&2
        exit 1
      fi
      echo "fuzz: $target: $(grep -o 'stat::number_of_executed_units: [0-9]*' "$scratch/$target.log" | grep -o '[0-9]*$') runs, nothing found"
    done
    ;;
  '' | -*) usage ;;
  *)
    target=$1
    seconds=${2:-60}
    known "$target" || { echo "$0: no target \"$target\" (try --list)" >&2; exit 2; }
    is_number "$seconds" || usage
    cmake --preset fuzz >/dev/null
    cmake --build --preset fuzz --target "fuzz_$target" -j8
    run "$target" "fuzz/corpus-work/$target" -max_total_time="$seconds"
    ;;
esac
