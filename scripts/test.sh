#!/usr/bin/env bash
# Builds and runs every test: the normal build, the sanitizer build and a bounded fuzz run.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
jobs="$(nproc)"

echo "== build and test" >&2
build_tree "$ROOT/build/test" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_WERROR=ON
ctest --test-dir "$ROOT/build/test" -j "$jobs" --output-on-failure

echo "== the install tree and the Debian package" >&2
"$ROOT/scripts/check_package.sh"

echo "== address and undefined-behaviour sanitizers" >&2
build_tree "$ROOT/build/asan" -DCMAKE_BUILD_TYPE=Debug -DVELMORA_WERROR=ON -DVELMORA_SANITIZE=ON -DVELMORA_BENCH=OFF
ASAN_OPTIONS=abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$ROOT/build/asan" -j "$jobs" --output-on-failure

echo "== fuzz: replay of the corpus, then a fixed number of runs" >&2
build_tree "$ROOT/build/fuzz" -DCMAKE_BUILD_TYPE=Debug -DVELMORA_FUZZ=ON \
    -DCMAKE_CXX_COMPILER=clang++-14
# run_quietly WHAT COMMAND...: shows the fuzzer's output only when it fails.
run_quietly() {
    local what="$1" out
    shift
    if ! out="$("$@" 2>&1)"; then
        echo "$out" >&2
        echo "fuzz $what failed" >&2
        exit 1
    fi
    echo "fuzz $what: ok" >&2
}
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Each target with the longest input it reads (the five records, or the tariff library's three)
# and a number of runs that takes it about two and a half minutes on a machine of two cores.
for target_len_runs in records:280000:70000 tariffs:6000:330000; do
    IFS=: read -r target max_len runs <<<"$target_len_runs"
    fuzzer="$ROOT/build/fuzz/bin/fuzz_$target"
    run_quietly "$target: replay" "$fuzzer" "$ROOT"/fuzz/corpus/"$target"/*
    mkdir -p "$work/$target"
    cp "$ROOT"/fuzz/corpus/"$target"/* "$work/$target"/
    run_quietly "$target: $runs runs, seed 1" "$fuzzer" -seed=1 -runs="$runs" -max_len="$max_len" "$work/$target"
done

echo "All tests passed." >&2
