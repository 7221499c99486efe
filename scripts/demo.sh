#!/usr/bin/env bash
# Drovik over a made-up machine with a modem and three dial-up entries: a session is dialled a few
# seconds after the start, priced live, and hung up after a minute (or by "Разорвать связь").
# With --network-manager the session is a mobile-broadband connection of NetworkManager (a mock on
# a private bus) instead of a pppd peer.
# Needs a desktop (DISPLAY). Usage: scripts/demo.sh [--network-manager] [seconds online]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
source "$ROOT/scripts/lib/demo_tree.sh"
source "$ROOT/scripts/lib/demo_nm.sh"

network_manager=0
if [[ "${1:-}" == "--network-manager" ]]; then
    network_manager=1
    shift
fi
online_seconds="${1:-60}"
ensure_packages "${BUILD_PACKAGES[@]}" perl
(( network_manager )) && ensure_packages dbus-daemon python3-dbusmock
build_tree "$ROOT/build/app" -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF >/dev/null
bin="$ROOT/build/app/bin"

work="$(mktemp -d)"
DEMO_PPPD="" DEMO_COUNTER="" program=""
cleanup() {
    [[ -n "$program" ]] && kill -TERM "$program" 2>/dev/null && wait "$program" 2>/dev/null
    [[ -n "$DEMO_PPPD" ]] && demo_hang_up
    demo_nm_stop
    rm -rf "$work"
}
trap cleanup EXIT

export VELMORA_SYSROOT="$work/root"
demo_tree "$VELMORA_SYSROOT"
entries=("${DEMO_ENTRIES[@]}")
dialled="${DEMO_ENTRIES[2]}"
if (( network_manager )); then
    demo_nm_start "$VELMORA_SYSROOT"
    entries=("${DEMO_NM_PHONEBOOK[@]}")
    dialled="$DEMO_NM_ENTRY"
fi
"$bin/seed-data" "$work/data" "${entries[@]}" >/dev/null
mkdir -p "$work/run" && chmod 700 "$work/run"

(cd "$work/data" && XDG_RUNTIME_DIR="$work/run" exec "$bin/drovik") &
program=$!
cat <<TEXT
Drovik runs over a demo machine ($VELMORA_SYSROOT). In 5 seconds "$dialled" connects:
watch the "Модем" page: the session time, the bytes, the balance and the forecast move every
second. The line hangs up after $online_seconds seconds (or press "Разорвать связь"); then the call
appears in the panel ("Число звонков") and the balance is charged. Close the program to end the demo.
TEXT
sleep 5
if (( network_manager )); then
    demo_nm_dial "$VELMORA_SYSROOT"
    ( sleep "$online_seconds"; demo_nm_hang_up ) &
else
    demo_dial "$VELMORA_SYSROOT" "$dialled"
    ( sleep "$online_seconds"; demo_hang_up ) &
fi
wait "$program" || true
