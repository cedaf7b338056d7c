#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer (ASan + UBSan) and fuzzes each for a while.
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [WORKERS] [TARGET...]
# Defaults: 150 s, 4 workers, every target. Inputs that grow coverage go to build/fuzz/corpus/NAME
# (the seeds in fuzz/corpus/NAME are read, never written); crashes land in build/fuzz/findings/NAME,
# and fuzzing goes on after one, so that a single known fault does not hide the others.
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
root=$PWD
for name in "${targets[@]}"; do
  corpus=$root/build/fuzz/corpus/$name
  findings=$root/build/fuzz/findings/$name
  work=$root/build/fuzz/work/$name
  mkdir -p "$corpus" "$findings" "$work"
  echo "== $name: $seconds s on $workers workers"
  # Fork mode: the workers run in child processes and share one corpus; crashes are kept and
  # fuzzing continues.
  # The CPU time of the workers tells how much fuzzing a busy machine really gave the target.
  TIMEFORMAT="   cpu: %U s user + %S s system in %R s"
  time if ! (cd "$work" && "$root/build/fuzz/fuzz/fuzz_$name" -fork="$workers" -ignore_crashes=1 \
          -max_total_time="$seconds" -max_len=65536 -timeout=20 -rss_limit_mb=2048 \
          -artifact_prefix="$findings/" "$corpus" "$root/fuzz/corpus/$name" > "$work/fuzz.log" 2>&1); then
    status=1
  fi
  grep -E "^#[0-9]+: cov|DONE|INFO: fuzzed for" "$work/fuzz.log" | tail -n 2 || true
  for crash in "$findings"/*; do
    [ -e "$crash" ] || continue
    echo "   finding: $crash"
  done
done
exit $status
