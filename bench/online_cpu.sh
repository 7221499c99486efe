#!/usr/bin/env bash
# CPU of the running program with one demo session online and live calculation on (the tariff
# library reads all five data files on every tick), over a given time. With --network-manager the
# session is a mobile-broadband connection of a NetworkManager stand-in on a private bus. With
# --notifications the forecast is on and goes to a notification server (python-dbusmock's) on a
# session bus of its own; the count of notices it was sent is printed too. With --screen-reader the
# program's accessibility bridge is on and a stand-in for a screen reader listens to it.
# Usage: bench/online_cpu.sh [--network-manager] [--notifications] [--screen-reader] [path/to/drovik] [seconds]
#        (needs xvfb, x11-utils, xdotool, perl; dbus-daemon and python3-dbusmock for the first two
#        options, at-spi2-core and python3-pyatspi for the third)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ROOT="$root"
source "$root/scripts/lib/demo_tree.sh"
source "$root/scripts/lib/demo_nm.sh"
source "$root/scripts/lib/xserver.sh"
network_manager=0 notifications=0 screen_reader=0
while [[ "${1:-}" == --* ]]; do
    case "$1" in
    --network-manager) network_manager=1 ;;
    --notifications) notifications=1 ;;
    --screen-reader) screen_reader=1 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
    esac
    shift
done
program="$(realpath "${1:-$root/build/app/bin/drovik}")"
seconds="${2:-60}"

work="$(mktemp -d)"
start_xserver
DEMO_PPPD="" pid="" helpers=()
cleanup() {
    [[ -n "$DEMO_PPPD" ]] && demo_hang_up
    [[ -n "$pid" ]] && kill -TERM "$pid" 2>/dev/null && wait "$pid" || true
    demo_nm_stop
    ((${#helpers[@]})) && kill "${helpers[@]}" 2>/dev/null
    kill "$XSERVER_PID" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
export VELMORA_SYSROOT="$work/root"

demo_tree "$VELMORA_SYSROOT"
entries=("${DEMO_ENTRIES[@]}")
if (( network_manager )); then
    demo_nm_start "$VELMORA_SYSROOT"
    entries=("${DEMO_NM_PHONEBOOK[@]}")
fi
seed=()
if (( notifications || screen_reader )); then
    mapfile -t bus < <(dbus-daemon --session --fork --print-address=1 --print-pid=1)
    helpers+=("${bus[1]}")
    export DBUS_SESSION_BUS_ADDRESS="${bus[0]}"
fi
if (( screen_reader )); then
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    /usr/bin/python3 "$root/bench/screen_reader.py" 2>/dev/null &
    helpers+=("$!")
fi
if (( notifications )); then
    /usr/bin/python3 -m dbusmock --template notification_daemon -l "$work/notices.log" >/dev/null 2>&1 &
    helpers+=("$!")
    seed=(--balloons)
fi
"$(dirname "$program")/seed-data" "${seed[@]}" "$work/data" "${entries[@]}" >/dev/null
mkdir -p "$work/run" && chmod 700 "$work/run"
(cd "$work/data" && XDG_RUNTIME_DIR="$work/run" exec "$program") &
pid=$!
xdotool search --sync --onlyvisible --name '^Velmora XP$' >/dev/null
if (( network_manager )); then
    demo_nm_dial "$VELMORA_SYSROOT"
else
    demo_dial "$VELMORA_SYSROOT" "${DEMO_ENTRIES[2]}"
fi
sleep 5 # the session has started and is priced on every tick

echo "CPU with one session online over $seconds s: $(cpu_percent "$pid" "$seconds")% of one core"
if (( notifications )); then
    echo "notices sent: $(grep -c ' Notify ' "$work/notices.log" || true)"
fi
