#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer (ASan + UBSan) and fuzzes each for a while.
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [WORKERS] [TARGET...]
# Defaults: 150 s, 4 workers, every target. Inputs that grow coverage go to build/fuzz/corpus/NAME
# (the seeds in fuzz/corpus/NAME are read, never written); crashes land in build/fuzz/findings/NAME.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-150}
workers=${2:-4}
shift $(( $# > 2 ? 2 : $# ))
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(scene prefab input_script content image)

cmake --preset fuzz > /dev/null
cmake --build build/fuzz -j"$workers" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
status=0
for name in "${targets[@]}"; do
  corpus=build/fuzz/corpus/$name
  findings=build/fuzz/findings/$name
  mkdir -p "$corpus" "$findings"
  echo "== $name: $seconds s on $workers workers"
  # -jobs and -workers together: the workers share the time; each job stops at max_total_time.
  if ! build/fuzz/fuzz/fuzz_"$name" -max_total_time="$seconds" -jobs="$workers" -workers="$workers" \
        -max_len=65536 -timeout=20 -rss_limit_mb=2048 -artifact_prefix="$findings/" \
        "$corpus" "fuzz/corpus/$name" > "build/fuzz/$name.log" 2>&1; then
    status=1
  fi
  grep -h "stat::number_of_executed_units\|#.*DONE" fuzz-*.log 2>/dev/null | tail -n "$workers" || true
  cat fuzz-*.log > "build/fuzz/$name.workers.log" 2>/dev/null || true
  rm -f fuzz-*.log
  ls "$findings" | sed "s|^|   finding: $findings/|"
done
exit $status
