#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: a release build, and a build
# with AddressSanitizer and UndefinedBehaviorSanitizer. Tests that draw run under a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=$(nproc)
run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j "$jobs"
  # Mesa's software renderer stands in for a GPU; one virtual display serves the whole run.
  LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy \
    xvfb-run -a -s "-screen 0 1280x720x24" \
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 900
}

echo "== release build =="
run_suite build -DCMAKE_BUILD_TYPE=Release
echo "== sanitizer build =="
# alloc_dealloc_mismatch=0: Mesa's shader compiler (LLVM) frees with free() what it made with new,
# which would stop every drawing test; our own code is still checked for everything else.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:alloc_dealloc_mismatch=0"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
run_suite build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTV_SANITIZE=ON -DTV_BUILD_BENCH=OFF

# A short run of each fuzzer, where clang (which brings libFuzzer) is installed. New inputs go to
# a scratch folder, never into the seed corpus in the source tree.
if command -v clang++ >/dev/null 2>&1 && command -v clang >/dev/null 2>&1; then
  echo "== fuzzers (clang, ${TV_FUZZ_SECONDS:-5} s each) =="
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTV_BUILD_BENCH=OFF
  cmake --build build-fuzz -j "$jobs" --target fuzz_scenario fuzz_link_settings
  for target in scenario link_settings; do
    found=$(mktemp -d)
    build-fuzz/tests/fuzz/fuzz_$target -max_total_time="${TV_FUZZ_SECONDS:-5}" -print_final_stats=0 \
      -artifact_prefix="$found/" -dict="tests/fuzz/$target.dict" "$found" "tests/fuzz/corpus/$target"
    rm -rf "$found"
  done
else
  echo "== fuzzers skipped: clang is not installed =="
fi
