#!/usr/bin/env bash
# Runs every libFuzzer target for a while, all at once, and sums up per target the executions and what was found.
# Usage: fuzz/run.sh BUILD_DIR SECONDS. New inputs go to BUILD_DIR/corpus/<target>/ (the
# committed corpus is only read), crashing inputs to BUILD_DIR/findings/<target>/, the
# fuzzer's own output to BUILD_DIR/logs/<target>.log.
set -uo pipefail

build=$1
seconds=$2
root=$(cd "$(dirname "$0")/.." && pwd)
read -r -a targets <<<"$(sed -n 's/^set(VELLUMAR_FUZZ_TARGETS \(.*\))$/\1/p' "$root/fuzz/targets.cmake")"

mkdir -p "$build/logs"
started="$build/logs/.started"
touch "$started"
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t" "$build/findings/$t"
  # The scratch folder comes first: libFuzzer writes new inputs into the first folder only.
  "$build/${t}_fuzz" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$build/findings/$t/" "$build/corpus/$t" "$root/fuzz/corpus/$t" \
      >"$build/logs/$t.log" 2>&1 &
done
wait

status=0
for t in "${targets[@]}"; do
  log="$build/logs/$t.log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  kept=$(find "$build/corpus/$t" -type f | wc -l)
  found=$(find "$build/findings/$t" -type f -newer "$started" | sort)
  if [ -n "$found" ]; then
    status=1
    printf '%-16s %10s runs  FOUND:\n' "$t" "${runs:-?}"
    sed 's/^/    /' <<<"$found"
    grep -m1 -E 'broken:|ERROR: (AddressSanitizer|UndefinedBehaviorSanitizer|libFuzzer)|runtime error' "$log" | sed 's/^/    /'
  elif [ -z "$runs" ]; then
    status=1
    printf '%-16s did not finish, see %s\n' "$t" "$log"
  else
    printf '%-16s %10s runs  nothing found  (%s inputs in the scratch corpus)\n' "$t" "$runs" "$kept"
  fi
done
exit $status
