#!/usr/bin/env bash
# Start-up to the window shown, peak memory after start-up, and idle CPU of the running program
# beside the same of an empty Qt window (the floor, bench/empty_window.cpp),
# over a seeded data folder, with a session bus as a desktop has one (without it, each start would
# also launch a bus of its own for the tray icon). With --screen-reader the program's accessibility
# bridge is on and a stand-in for a screen reader listens to it.
# Usage: [RUNS=n] bench/frame_startup.sh [--screen-reader] [path/to/drovik] [idle seconds]
#        (needs xvfb, x11-utils, xdotool, dbus; at-spi2-core and python3-pyatspi for the option)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/lib/xserver.sh"
screen_reader=0
[[ "${1:-}" == --screen-reader ]] && { screen_reader=1; shift; }
program="$(realpath "${1:-$root/build/test/bin/drovik}")"
idle_seconds="${2:-60}"
runs="${RUNS:-5}"

work="$(mktemp -d)"
start_xserver
bus="$(dbus-daemon --session --fork --print-address=1 --print-pid=1)"
export DBUS_SESSION_BUS_ADDRESS="$(sed -n 1p <<<"$bus")"
reader=""
if (( screen_reader )); then
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    /usr/bin/python3 "$root/bench/screen_reader.py" 2>/dev/null &
    reader=$!
fi
cleanup() {
    [[ -n "$reader" ]] && kill "$reader" 2>/dev/null
    kill "$(sed -n 2p <<<"$bus")" 2>/dev/null || true
    kill "$XSERVER_PID" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

floor="$(dirname "$program")/empty_window"
[[ -x "$floor" ]] || { echo "no $floor: build the target empty_window" >&2; exit 1; }

# Starts the program (in a fresh data folder) or the floor, an empty window of the same title
# (with the further arguments given), and waits until its window is mapped.
start() {
    local binary="$1" data="$work/data-$2" runtime="$work/run-$2"
    shift 2
    mkdir -p "$runtime" "$data"
    chmod 700 "$runtime"
    # A data folder this machine takes for its own, so no first-run question holds the start.
    [[ "$binary" == "$program" ]] && "$(dirname "$program")/seed-data" "$data" >/dev/null
    local t0
    t0=$(date +%s%N)
    (cd "$data" && XDG_RUNTIME_DIR="$runtime" exec "$binary" "$@") &
    pid=$!
    # A short pause between looks, or the looking takes a core from the program it waits for.
    until xdotool search --onlyvisible --name '^Velmora XP$' >/dev/null 2>&1; do sleep 0.005; done
    startup_ms=$((($(date +%s%N) - t0) / 1000000))
}

stop() {
    kill -TERM "$pid"
    wait "$pid" || true
}

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", (b > 0 ? a / b : 0)}'; }

# The program and the floor alternately, so that both meet the same state of the machine.
echo "start-up to window shown (ms), $runs runs each: program / floor"
program_ms=() floor_ms=()
for i in $(seq "$runs"); do
    start "$program" "p$i"
    program_ms+=("$startup_ms")
    stop
    start "$floor" "f$i"
    floor_ms+=("$startup_ms")
    stop
    echo "  ${program_ms[-1]} / ${floor_ms[-1]}"
done
p_median="$(printf '%s\n' "${program_ms[@]}" | median)"
f_median="$(printf '%s\n' "${floor_ms[@]}" | median)"
pair_ratios="$(for i in "${!program_ms[@]}"; do ratio "${program_ms[$i]}" "${floor_ms[$i]}"; echo; done | median)"
# Each pair ran back to back: the median of their ratios holds when the machine's speed drifts.
echo "median: $p_median / $f_median ms, $(ratio "$p_median" "$f_median") times the floor (pair by pair: $pair_ratios)"

# Idle, beside the floor with and without a clock ticking each second, as the program's status bar
# shows one.
for who in program floor "floor with a clock"; do
    binary="$program" arguments=()
    [[ "$who" == floor* ]] && binary="$floor"
    [[ "$who" == *clock ]] && arguments=(--clock)
    start "$binary" "idle-${who// /-}" "${arguments[@]}"
    sleep 1
    echo "$who: peak RSS after start-up $(awk '/VmHWM/ {printf "%.1f MB", $2 / 1024}' "/proc/$pid/status"), idle CPU over $idle_seconds s $(cpu_percent "$pid" "$idle_seconds")% of one core"
    stop
done
