#!/usr/bin/env bash
# Takes the program as a user's machine would: the install tree and the desktop files validate,
# lintian finds no error in the package, and the unpacked package's launcher starts the unpacked
# program, which prices a session with its tariff library and leaves its five files at SIGTERM.
# Checks the package of build/package, or of the build tree given (made with Debian's flags).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
source "$ROOT/scripts/lib/demo_tree.sh"

ensure_packages dpkg-dev lintian appstream desktop-file-utils libglib2.0-bin perl python3
deb="$("$ROOT/scripts/package.sh" "$@")"
tree="$(dirname "$deb")"
work="$(mktemp -d)"
DEMO_PPPD="" pid=""
# Runs under set -e: a step that fails (the program has already ended) must not skip the rest.
cleanup() {
    if [[ -n "$DEMO_PPPD" ]]; then demo_hang_up || true; fi
    if [[ -n "$pid" ]]; then kill -KILL "$pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "package check: $*" >&2; exit 1; }

echo "install tree" >&2
cmake --install "$tree" --prefix "$work/prefix" >/dev/null
desktop-file-validate "$work/prefix/share/applications/velmora-xp.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$work/prefix/share/metainfo/"*.metainfo.xml >/dev/null \
    || { appstreamcli validate --no-net "$work/prefix/share/metainfo/"*.metainfo.xml; fail "AppStream file"; }

# The English catalogue where the installed program looks for it.
[[ -s "$work/prefix/share/velmora-xp/translations/velmora_en.qm" ]] || fail "no English catalogue in the install tree"

echo "build flags" >&2
# Debian's hardening flags reach the package's tree, also one made before, and no flag of the
# build type comes after them.
ninja -C "$tree" -t commands drovik >"$work/commands"
compile="$(grep -m1 -- ' -o drovik/CMakeFiles/drovik\.dir/' "$work/commands")" || fail "no compile command of the program"
for flag in -D_FORTIFY_SOURCE=2 -fstack-protector-strong -Werror=format-security; do
    [[ " $compile " == *" $flag "* ]] || fail "the program is compiled without $flag: $compile"
done
[[ "$(grep -oE -- ' -O[0-9a-z]*' <<<"$compile" | tail -1)" == " -O2" ]] || fail "Debian's -O2 is overridden: $compile"
for binary in drovik Kolvane.so Report.so velmora-mail.so; do
    readelf -d "$tree/bin/$binary" | grep -E 'FLAGS_1.* NOW' >/dev/null || fail "$binary is not linked with -z now"
done

echo "lintian $(basename "$deb")" >&2
lintian --fail-on error "$deb" >&2 || fail "lintian found errors"
# The two modules are private, opened by full path: nothing for ldconfig, so no maintainer script.
if dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -E '(preinst|postinst|prerm|postrm)$'; then
    fail "the package has maintainer scripts"
fi
depends="$(dpkg-deb -f "$deb" Depends)"
for package in qt6-qpa-plugins qt6-translations-l10n libqt6widgets6 libqt6network6 libgmime-3.0-0; do
    [[ ", $depends," == *", $package "* || ", $depends," == *", $package,"* ]] || fail "Depends lacks $package: $depends"
done

echo "unpacked package" >&2
dpkg-deb -x "$deb" "$work/root"
launcher="$work/root/usr/bin/velmora-xp"
unset DBUS_SYSTEM_BUS_ADDRESS
export HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
export QT_QPA_PLATFORM=offscreen VELMORA_SYSROOT="$work/sysroot"
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
"$launcher" --version | grep -q "^Velmora XP " || fail "--version"
# The autostart entry of the launcher installed in FOLDER validates, and GLib, which starts the
# entries of most desktops, runs exactly that launcher; its program here only leaves a mark.
check_autostart() {
    local folder="$1" entry="$XDG_CONFIG_HOME/autostart/velmora-xp.desktop"
    local mark="$XDG_DATA_HOME/velmora/autostarted"
    mkdir -p "$folder/bin" "$folder/lib/velmora-xp"
    cp "$launcher" "$folder/bin/velmora-xp"
    printf '#!/bin/sh\ntouch autostarted\n' >"$folder/lib/velmora-xp/drovik"
    chmod +x "$folder/lib/velmora-xp/drovik"
    "$folder/bin/velmora-xp" --autostart on >/dev/null
    desktop-file-validate "$entry" || fail "autostart entry for $folder"
    gio launch "$entry" || fail "GLib does not take the autostart entry for $folder"
    for _ in $(seq 50); do [[ -e "$mark" ]] && break; sleep 0.1; done
    [[ -e "$mark" ]] || fail "the autostart entry for $folder did not start its launcher"
    rm -f "$mark"
    "$folder/bin/velmora-xp" --autostart off >/dev/null
    [[ ! -e "$entry" ]] || fail "autostart entry left behind"
}
"$launcher" --autostart on >/dev/null
desktop-file-validate "$XDG_CONFIG_HOME/autostart/velmora-xp.desktop" || fail "autostart entry"
# Folders whose names the entry must quote and escape; a % takes another form of Exec.
check_autostart "$work/odd \$HOME \"q\" 'a' \`b\` \\x;|&<>*?#()~"
check_autostart "$work/100% sure \$1 \\%%"

# A machine with a modem and three peers; the data folder is this machine's, so nobody is asked.
demo_tree "$VELMORA_SYSROOT"
"$tree/bin/seed-data" "$XDG_DATA_HOME/velmora" "${DEMO_ENTRIES[@]}" >/dev/null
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
python3 - "$work/root/usr/lib/velmora-xp/velmora-mail.so" <<'PY' || fail "the mail module does not load"
import ctypes, os, sys
library = ctypes.CDLL(sys.argv[1], mode=os.RTLD_NOW)
library.velmora_mail_client, library.velmora_mail_headers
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
