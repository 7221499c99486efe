#!/usr/bin/env bash
# Builds and runs every test: the normal build (with Debian's flags, so that the package is made
# and checked from the same tree), the sanitizer build and a bounded fuzz run. Each stage says
# how long it took; a failing one is named on the last line.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

work="$(mktemp -d)"
trap 'stage_failed; rm -rf "$work"' EXIT
# Most tests wait on servers, started programs and timers: two per core keep the cores busy.
jobs="$((2 * $(nproc)))"

packages() {
    ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    # The system's reasons in the user's language: a test reads glibc's Russian messages.
    ensure_locale ru_RU.UTF-8 UTF-8
}
stage "packages" packages

# run_tests TREE: every test of a built tree. The command has installed all that any test needs,
# so a test that skips is a fault of the set-up and fails the run, named; as a user other than
# root, tests that need root skip and are only named.
run_tests() {
    local log
    log="$work/ctest-$(basename "$1").log"
    ctest --test-dir "$1" -j "$jobs" --output-on-failure | tee "$log"
    local skipped
    skipped="$(sed -nE 's/.*Test +#[0-9]+: ([^ ]+) .*\*\*\*Skipped.*/\1/p' "$log")"
    [[ -z "$skipped" ]] && return 0
    if ((EUID == 0)); then
        echo "tests skipped though every package is installed:" $skipped >&2
        return 1
    fi
    echo "tests skipped (they need root):" $skipped >&2
}

build_and_test() {
    debian_build_options
    # Line tables are enough for a failure's backtrace, and the package is stripped anyway;
    # full debug information made the build a third slower.
    build_tree "$ROOT/build/test" "${DEBIAN_OPTIONS[@]}" "-DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG -g1" -DVELMORA_WERROR=ON
    run_tests "$ROOT/build/test"
}
stage "build and tests" build_and_test

stage "the install tree and the Debian package" "$ROOT/scripts/check_package.sh" "$ROOT/build/test"

sanitizer_build_and_test() {
    build_tree "$ROOT/build/asan" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DVELMORA_WERROR=ON \
        -DVELMORA_SANITIZE=ON -DVELMORA_BENCH=OFF
    ASAN_OPTIONS=abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        run_tests "$ROOT/build/asan"
}
stage "sanitizer build and tests" sanitizer_build_and_test

# fuzz_one TARGET MAX_LEN RUNS: the replay of the target's corpus, then a fixed number of runs
# from a fixed seed over a copy of it.
fuzz_one() {
    local target="$1" max_len="$2" runs="$3"
    local fuzzer="$ROOT/build/fuzz/bin/fuzz_$target"
    "$fuzzer" "$ROOT"/fuzz/corpus/"$target"/*
    mkdir -p "$work/$target"
    cp "$ROOT"/fuzz/corpus/"$target"/* "$work/$target"/
    # One process alone writes to the corpus, so there is nothing of others to read back.
    "$fuzzer" -seed=1 -runs="$runs" -max_len="$max_len" -reload=0 "$work/$target"
}
fuzz() {
    build_tree "$ROOT/build/fuzz" -DCMAKE_BUILD_TYPE=Debug -DVELMORA_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++-14
    # Each target with the longest input it reads (the five records, or the tariff library's
    # three), one per core; their output is shown only when they fail.
    local target_len_runs target max_len runs failed=""
    local -A pids
    for target_len_runs in records:280000:70000 tariffs:6000:330000; do
        IFS=: read -r target max_len runs <<<"$target_len_runs"
        fuzz_one "$target" "$max_len" "$runs" >"$work/$target.log" 2>&1 &
        pids[$target]=$!
    done
    for target in "${!pids[@]}"; do
        if wait "${pids[$target]}"; then
            echo "fuzz $target: ok" >&2
        else
            cat "$work/$target.log" >&2
            echo "fuzz $target failed" >&2
            failed=1
        fi
    done
    [[ -z "$failed" ]]
}
stage "fuzz: replay of the corpus, then a fixed number of runs" fuzz

echo "== all tests passed in $(duration "$SECONDS")" >&2
