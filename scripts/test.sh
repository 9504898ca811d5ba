#!/usr/bin/env bash
# Builds everything and runs every test: the normal build with CTest, then the Qt-free core under
# ASan+UBSan with each fuzz target for a bounded time, then the threaded suites under TSan.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${JOBS:-2}
fuzz_seconds=${FUZZ_SECONDS:-30}
export QT_QPA_PLATFORM=offscreen

bash scripts/deps.sh

echo "== build (gcc, warnings as errors)"
# Tests and benchmarks on, and the default build type, whatever a build folder made by
# scripts/demo.sh had. The product is compiled in batches, as the demo compiles it; the sanitizer
# builds below compile the core file by file, so a file that builds only beside its neighbours
# is caught there.
cmake -S . -B build -G Ninja -DOBERIN_WERROR=ON -DOBERIN_BUILD_TESTS=ON \
    -DOBERIN_BUILD_BENCHMARKS=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOBERIN_UNITY_BUILD=ON
cmake --build build -j "$jobs"
echo "== tests"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== core under ASan+UBSan, with libFuzzer targets"
# -O1, as the sanitizers' own guides advise: at -O0 the fuzz targets run several times slower.
cmake -S . -B build-asan -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG="-g -O1" -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
    -DOBERIN_WERROR=ON -DOBERIN_BUILD_GUI=OFF \
    -DOBERIN_SANITIZE=address,undefined -DOBERIN_FUZZ=ON
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs" -L core

while read -r target corpus; do
    [ -n "$target" ] || continue
    echo "== fuzz $target for ${fuzz_seconds}s"
    work=$(mktemp -d)
    seeds=()
    [ -n "${corpus:-}" ] && [ -d "$corpus" ] && seeds=("$corpus")
    "build-asan/bin/$target" -max_total_time="$fuzz_seconds" -print_final_stats=1 \
        "$work" "${seeds[@]}" 2>&1 | tail -n 15
    rm -rf "$work"
done < build-asan/fuzz_targets.txt

echo "== threaded suites under TSan"
cmake -S . -B build-tsan -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=Debug -DOBERIN_WERROR=ON -DOBERIN_BUILD_GUI=OFF \
    -DOBERIN_BUILD_BENCHMARKS=OFF -DOBERIN_SANITIZE=thread
cmake --build build-tsan -j "$jobs"
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build-tsan --output-on-failure -j "$jobs" -L threads \
    --no-tests=ignore

echo "== all tests passed"
