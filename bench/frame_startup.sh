#!/usr/bin/env bash
# Start-up to the window shown, peak memory after start-up, and idle CPU of the running program,
# over a seeded data folder, with a session bus as a desktop has one (without it, each start would
# also launch a bus of its own for the tray icon). With --screen-reader the program's accessibility
# bridge is on and a stand-in for a screen reader listens to it.
# Usage: bench/frame_startup.sh [--screen-reader] [path/to/drovik] [idle seconds]
#        (needs xvfb, x11-utils, xdotool, dbus; at-spi2-core and python3-pyatspi for the option)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/lib/xserver.sh"
screen_reader=0
[[ "${1:-}" == --screen-reader ]] && { screen_reader=1; shift; }
program="$(realpath "${1:-$root/build/test/bin/drovik}")"
idle_seconds="${2:-60}"
runs=5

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

# Starts the program in a fresh data folder and waits until its window is mapped.
start() {
    local data="$work/data-$1" runtime="$work/run-$1"
    mkdir -p "$runtime"
    chmod 700 "$runtime"
    # A data folder this machine takes for its own, so no first-run question holds the start.
    "$(dirname "$program")/seed-data" "$data" >/dev/null
    local t0
    t0=$(date +%s%N)
    (cd "$data" && XDG_RUNTIME_DIR="$runtime" exec "$program") &
    pid=$!
    # A short pause between looks, or the looking takes a core from the program it waits for.
    until xdotool search --onlyvisible --name '^Velmora XP$' >/dev/null 2>&1; do sleep 0.005; done
    startup_ms=$((($(date +%s%N) - t0) / 1000000))
}

stop() {
    kill -TERM "$pid"
    wait "$pid" || true
}

echo "start-up to window shown (ms), $runs runs:"
for i in $(seq "$runs"); do
    start "$i"
    echo "  $startup_ms"
    stop
done

start idle
sleep 1
echo "peak RSS after start-up: $(awk '/VmHWM/ {printf "%.1f MB", $2 / 1024}' "/proc/$pid/status")"
echo "idle CPU over $idle_seconds s: $(cpu_percent "$pid" "$idle_seconds")% of one core"
stop
