#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/, clang 14's libFuzzer with AddressSanitizer
# and UndefinedBehaviorSanitizer) into build-fuzz/ and runs each one over its
# seed corpus (fuzz/corpus/<target>/) for a fixed number of inputs from a
# fixed seed, so every run tries the same inputs. A crash stops the script
# with the failing input saved as build-fuzz/crash-<target>-*.
#
#   scripts/fuzz.sh                       the short run ./test makes
#   FUZZ_RUNS=2000000 scripts/fuzz.sh     a longer run (any number of inputs)
#
# New inputs found go to a scratch folder; the committed corpus is left as it is.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
runs="${FUZZ_RUNS:-20000}"
seed="${FUZZ_SEED:-1}"
targets=(save_reader asset_readers remote_records sheet_import)

if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j"${FUZZ_JOBS:-$(nproc)}"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
for target in "${targets[@]}"; do
  mkdir -p "$scratch/$target"
  log="$build/fuzz-$target.log"
  if ! "$build/fuzz_$target" -seed="$seed" -runs="$runs" -max_len=8192 -print_final_stats=1 \
       -artifact_prefix="$build/crash-$target-" "$scratch/$target" "$root/fuzz/corpus/$target" >"$log" 2>&1; then
    cat "$log" >&2
    echo "fuzz: $target crashed; the input is in $build/crash-$target-*" >&2
    exit 1
  fi
  tried=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  seconds=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log")
  echo "fuzz: $target: ${tried:-?} inputs in ${seconds:-?} s, no crash"
done
