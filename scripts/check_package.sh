#!/usr/bin/env bash
# Takes the program as a user's machine would: the install tree and the desktop files validate,
# lintian finds no error in the package, and the unpacked package's launcher starts the unpacked
# program, which prices a session with its tariff library and leaves its five files at SIGTERM.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
source "$ROOT/scripts/lib/demo_tree.sh"

ensure_packages dpkg-dev lintian appstream desktop-file-utils perl python3
deb="$("$ROOT/scripts/package.sh")"
work="$(mktemp -d)"
DEMO_PPPD="" pid=""
cleanup() {
    [[ -n "$DEMO_PPPD" ]] && demo_hang_up
    [[ -n "$pid" ]] && kill -KILL "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "package check: $*" >&2; exit 1; }

echo "install tree" >&2
cmake --install "$ROOT/build/package" --prefix "$work/prefix" >/dev/null
desktop-file-validate "$work/prefix/share/applications/velmora-xp.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$work/prefix/share/metainfo/"*.metainfo.xml >/dev/null \
    || { appstreamcli validate --no-net "$work/prefix/share/metainfo/"*.metainfo.xml; fail "AppStream file"; }

echo "lintian $(basename "$deb")" >&2
lintian --fail-on error "$deb" >&2 || fail "lintian found errors"

echo "unpacked package" >&2
dpkg-deb -x "$deb" "$work/root"
launcher="$work/root/usr/bin/velmora-xp"
unset DBUS_SYSTEM_BUS_ADDRESS
export HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
export QT_QPA_PLATFORM=offscreen VELMORA_SYSROOT="$work/sysroot"
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
"$launcher" --version | grep -q "^Velmora XP " || fail "--version"
"$launcher" --autostart on >/dev/null
desktop-file-validate "$XDG_CONFIG_HOME/autostart/velmora-xp.desktop" || fail "autostart entry"
"$launcher" --autostart off >/dev/null
[[ ! -e "$XDG_CONFIG_HOME/autostart/velmora-xp.desktop" ]] || fail "autostart entry left behind"

# A machine with a modem and three peers; the data folder is this machine's, so nobody is asked.
demo_tree "$VELMORA_SYSROOT"
"$ROOT/build/package/bin/seed-data" "$XDG_DATA_HOME/velmora" "${DEMO_ENTRIES[@]}" >/dev/null
"$launcher" 2>"$work/stderr" &
pid=$!
for _ in $(seq 150); do [[ -S "$XDG_RUNTIME_DIR/velmora-xp.socket" ]] && break; sleep 0.1; done
[[ -S "$XDG_RUNTIME_DIR/velmora-xp.socket" ]] || fail "the program did not start: $(cat "$work/stderr")"
demo_dial "$VELMORA_SYSROOT" "${DEMO_ENTRIES[2]}"
for _ in $(seq 100); do grep -q "/usr/lib/velmora-xp/Kolvane.so" "/proc/$pid/maps" && break; sleep 0.1; done
grep -q "$work/root/usr/lib/velmora-xp/Kolvane.so" "/proc/$pid/maps" || fail "the tariff library was not loaded"
demo_hang_up
DEMO_PPPD=""
python3 - "$work/root/usr/lib/velmora-xp/Report.so" <<'PY' || fail "the report library does not load"
import ctypes, os, sys
library = ctypes.CDLL(sys.argv[1], mode=os.RTLD_NOW)
library.show_report_form, library.report_last_error
PY
kill -TERM "$pid"
for _ in $(seq 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the program did not end within 20 s of SIGTERM"
status=0
wait "$pid" || status=$?
pid=""
(( status == 0 )) || fail "exit status $status: $(cat "$work/stderr")"
for file in "Провайдер инфо.dat" "Тариф.dat" "Настройки.ini" "Соединения.dat" "Ethernet.dat"; do
    [[ -s "$XDG_DATA_HOME/velmora/$file" ]] || fail "$file was not left"
done
echo "package check: ok" >&2
