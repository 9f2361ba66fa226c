#!/usr/bin/env bash
# The second build of the whole suite: Debug at -Og with the debug actions
# on (so the debug-only tests run too), AddressSanitizer (leaks included) and
# UndefinedBehaviorSanitizer, stopping at the first finding. A finding fails
# the run. ccache makes the rebuilds cheap.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${SANITIZE_BUILD_DIR:-$root/build-sanitize}"
flags="-Og -g1 -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -DSQUADGAME_DEBUG_ACTIONS=1"
if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
fi
cmake --build "$build" -j"$(nproc)"
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
echo "sanitize: running the suite under AddressSanitizer and UndefinedBehaviorSanitizer"
log="$build/sanitize-ctest.log"
if ! ctest --test-dir "$build" -j"$(nproc)" --output-on-failure >"$log" 2>&1; then
  grep -B2 -A60 -E "runtime error|ERROR: (Address|Leak)Sanitizer|\*\*\*Failed|\*\*\*Exception" "$log" | head -300 >&2 || true
  tail -15 "$log" >&2
  echo "sanitize: a test failed or a sanitizer reported a finding (above; whole log: $log)" >&2
  exit 1
fi
tail -3 "$log"
echo "sanitize: no finding"
