#!/usr/bin/env bash
# Runs Drovik under a private X server with a window manager and a tray, over the demo machine and
# a seeded throwaway data folder, and saves a picture of each page (the "Модем" page during a
# session), of the tariff and report windows, of the maximised window, of the tray menu, of a
# forecast as a desktop notification, of the window under Wayland (weston) and of the installed
# package's window; then the pages and the two windows again at a scale of 2, in 2x/.
# Usage: scripts/screenshot.sh [output folder]        (default: docs/screenshots)
#
# Every control is reached by the keyboard (the pages' Tab order, ctrl+Tab for the pages, Space on
# the focused button), and every window an action opens is waited for by its title, within a time
# limit: a key that misses its control fails the run instead of taking a wrong picture.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
source "$ROOT/scripts/lib/demo_tree.sh"
source "$ROOT/scripts/lib/xserver.sh"
source "$ROOT/scripts/lib/dovecot.sh"
# The pictures show the Russian interface, whatever the language of the desktop they are made on.
export LC_ALL=C.UTF-8
unset LANGUAGE

out="$(realpath -m "${1:-$ROOT/docs/screenshots}")"
ensure_packages "${BUILD_PACKAGES[@]}" xvfb xauth x11-utils xdotool imagemagick openbox wmctrl trayer perl \
    dovecot-core dovecot-pop3d openssl python3 dpkg-dev dbus-daemon dbus-bin dunst librsvg2-common \
    weston qt6-wayland
build_tree "$ROOT/build/app" -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF >/dev/null
bin="$ROOT/build/app/bin"

work="$(mktemp -d)"
pids=()
DEMO_PPPD=""
cleanup() {
    [[ -n "$DEMO_PPPD" ]] && demo_hang_up
    stop_dovecot "$work/dovecot"
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill -TERM "${pids[i]}" 2>/dev/null && wait "${pids[i]}" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

# stop PID: ends one process started here, and waits for it.
stop() {
    kill -TERM "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

# desktop SIZE: a private X server of that size with openbox (frames, maximising) and a tray panel
# at the bottom right; sets XSERVER_PID, WM_PID and TRAY_PID.
desktop() {
    start_xserver "$1"
    pids+=("$XSERVER_PID")
    openbox --sm-disable >/dev/null 2>&1 &
    WM_PID=$!
    pids+=("$WM_PID")
    for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.05; done
    trayer --edge bottom --align right --widthtype request --height 28 --SetDockType true >/dev/null 2>&1 &
    TRAY_PID=$!
    pids+=("$TRAY_PID")
}

end_desktop() {
    stop "$TRAY_PID"
    stop "$WM_PID"
    stop "$XSERVER_PID"
}

# wait_window TITLE-REGEX [ID...]: prints the id of a shown window whose title matches, other than
# the ids given; fails when none comes within 15 s.
wait_window() {
    local name="$1" id
    shift
    for _ in $(seq 150); do
        for id in $(xdotool search --onlyvisible --name "$name" 2>/dev/null); do
            [[ " $* " == *" $id "* ]] || { echo "$id"; return 0; }
        done
        sleep 0.1
    done
    echo "screenshot: no window \"$name\" came" >&2
    return 1
}

# wait_closed ID: fails when the window is still shown after 15 s.
wait_closed() {
    for _ in $(seq 150); do
        xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$1" || return 0
        sleep 0.1
    done
    echo "screenshot: window $1 stayed open" >&2
    return 1
}

# press KEY [COUNT]: the key COUNT times to the focused window, then a moment for the repaint.
press() {
    local keys=()
    for _ in $(seq "${2:-1}"); do keys+=("$1"); done
    xdotool key --delay 60 "${keys[@]}"
    sleep 0.4
}

# shoot WINDOW FILE [EARLIER]: the window's picture; with EARLIER (a picture of the same window
# before the keys that should have changed it), fails when nothing changed.
shoot() {
    /usr/bin/import -window "$1" "$2"
    if (($# > 2)) && /usr/bin/compare -metric AE "$3" "$2" null: >/dev/null 2>&1; then
        echo "screenshot: $(basename "$2") is the same as $(basename "$3"): a key missed" >&2
        return 1
    fi
}

mkdir -p "$work/run" "$out/2x"
chmod 700 "$work/run"
# A session bus of the run's own, as a desktop has one. Without it Qt has dbus-launch start one for
# the X server, where the first notice would start a notification server: here nothing is started
# on demand, and notices reach a server only while the run has one.
sed '/<standard_session_servicedirs/d' /usr/share/dbus-1/session.conf > "$work/session.conf"
mapfile -t bus < <(dbus-daemon --config-file="$work/session.conf" --fork --print-address=1 --print-pid=1)
pids+=("${bus[1]}")
export DBUS_SESSION_BUS_ADDRESS="${bus[0]}"
export VELMORA_SYSROOT="$work/root"
demo_tree "$VELMORA_SYSROOT"
chmod 755 "$work" # the mail server's own processes go through it
start_dovecot "$work/dovecot" "$VELMORA_SYSROOT"
# start_program [seed-data options]: a fresh seeded data folder each time; sets program.
start_program() {
    rm -rf "$work/data"
    "$bin/seed-data" "$@" "$work/data" "${DEMO_ENTRIES[@]}" >/dev/null
    (cd "$work/data" && XDG_RUNTIME_DIR="$work/run" exec "$bin/drovik") &
    program=$!
    pids+=("$program")
}

# main_window: waits for the main window, gives it the keyboard and sets window. The focus then
# sits on the page tabs: ctrl+Tab turns the pages and leaves it there, one Tab enters the page
# shown, and shift+Tab from the tabs goes back through the right-hand column's buttons.
main_window() {
    window="$(wait_window '^Velmora XP$')"
    xdotool windowactivate --sync "$window"
    sleep 1.5 # the first tick fills the status bar
}

# check_mail: "Проверить почту" on the "Почта" page, the ninth control after the tabs.
check_mail() {
    press Tab 9
    press space
}

# pictures DIR [extras]: the pages, the tariff window and the report window into DIR; with
# "extras" also the maximised window, the page after the hang-up, the report's chart and a card's
# readings.
pictures() {
    local dir="$1" extras="${2:-}" box editor reports
    start_program --demo-data --mail="$DOVECOT_PORT"
    main_window

    press ctrl+Tab
    shoot "$window" "$dir/network.png"
    # The demo mailbox listed, the box with the count closed.
    press ctrl+Tab
    check_mail
    box="$(wait_window '^Velmora XP$' "$window")"
    press Return
    wait_closed "$box"
    shoot "$window" "$dir/mail.png"
    press shift+Tab 9
    press ctrl+Tab
    shoot "$window" "$dir/settings.png"
    press ctrl+Tab
    shoot "$window" "$dir/about.png"
    press ctrl+Tab

    # The first provider's tariff window: "Настройки тарифов", the fourth control of the page.
    press Tab 4
    press space
    editor="$(wait_window '^Настройки провайдера')"
    sleep 0.5
    shoot "$editor" "$dir/tariff-editor.png"
    press Escape
    wait_closed "$editor"
    press shift+Tab 4

    # The "Модем" page during a session and after its hang-up.
    demo_dial "$VELMORA_SYSROOT" "${DEMO_ENTRIES[2]}"
    sleep 6
    shoot "$window" "$dir/modem-online.png"
    if [[ -n "$extras" ]]; then
        wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
        sleep 1.5
        shoot "$window" "$dir/maximised.png"
        wmctrl -i -r "$window" -b remove,maximized_vert,maximized_horz
        sleep 1
    fi
    demo_hang_up
    DEMO_PPPD=""
    sleep 3
    [[ -n "$extras" ]] && shoot "$window" "$dir/modem-after.png"

    # The report window ("Отчеты", three back from the tabs). It opens with the focus on the
    # folded panel's button: the button unfolds it, and in the names under it End lists the last
    # one, the provider just called.
    press shift+Tab 3
    press space
    reports="$(wait_window '^Статистика, отчеты')"
    sleep 0.5
    shoot "$reports" "$work/report-opened.png"
    press space
    press Tab
    press End
    shoot "$reports" "$dir/report.png" "$work/report-opened.png"
    if [[ -n "$extras" ]]; then
        # The panel folded again, so that "Таблица / График" is five Tabs after its button: the
        # listing, the three save buttons, the switch.
        press shift+Tab
        press space
        press Tab 5
        press space
        shoot "$reports" "$dir/report-chart.png" "$dir/report.png"
        # The first card's readings ("Radio1", two after the panel's button), as a table and a chart.
        press space
        press shift+Tab 5
        press space
        press Tab 2
        press space
        shoot "$reports" "$dir/report-card.png" "$dir/report.png"
        press shift+Tab 2
        press space
        press Tab 5
        press space
        shoot "$reports" "$dir/report-card-chart.png" "$dir/report-card.png"
    fi
    press Escape
    wait_closed "$reports"
    stop "$program"
}

desktop 1024x768
pictures "$out" extras

# The mail page when the server's certificate comes from an authority the machine does not trust:
# the reason stands under the settings (no box comes, hence the pause).
ca="$VELMORA_SYSROOT/etc/ssl/certs/ca-certificates.crt"
mv "$ca" "$work/trusted.crt"
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Another authority" -keyout "$work/other.key" \
    -out "$ca" 2>/dev/null
start_program --demo-data --mail="$DOVECOT_PORT"
main_window
press ctrl+Tab 2
check_mail
sleep 3
shoot "$window" "$out/mail-certificate-error.png"
stop "$program"
mv "$work/trusted.crt" "$ca"

# Started in the tray, then the tray icon's menu: the icon sits at the right end of the panel.
start_program --start-in-tray
sleep 2
panel="$(wait_window '^panel$')"
eval "$(xdotool getwindowgeometry --shell "$panel")"
xdotool mousemove $((X + WIDTH - 14)) $((Y + HEIGHT / 2)) click 3
sleep 0.7
/usr/bin/import -window root -crop 320x260+$((1024 - 320))+$((768 - 260)) "$out/tray-menu.png"
xdotool key Escape
stop "$program"

# A session's forecast as the desktop's notification server draws it: dunst, finding the program's
# icon as an installed theme would.
cat > "$work/dunstrc" <<EOF
[global]
    font = DejaVu Sans 10
    origin = top-right
    offset = 12x12
    width = 340
    icon_path = $ROOT/packaging
    max_icon_size = 48
EOF
dunst -config "$work/dunstrc" >/dev/null 2>&1 &
notifications=$!
pids+=("$notifications")
for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
        string:org.freedesktop.Notifications 2>/dev/null | grep -q true && break
    sleep 0.1
done
start_program --balloons --demo-data --mail="$DOVECOT_PORT"
main_window
demo_dial "$VELMORA_SYSROOT" "${DEMO_ENTRIES[2]}"
notice="$(wait_window '^Dunst$')"
sleep 2 # the forecast of a later tick replaces any earlier notice
shoot "$notice" "$out/notification.png"
demo_hang_up
DEMO_PPPD=""
stop "$program"
stop "$notifications"

# The program as a Wayland client, in weston's desktop (headless, drawn in memory), as weston's own
# screenshooter takes it.
mkdir -m 700 "$work/wayland"
XDG_RUNTIME_DIR="$work/wayland" weston --backend=headless-backend.so --use-pixman --width=1024 --height=640 \
    --socket=wayland-shot --idle-time=0 --debug </dev/null >/dev/null 2>&1 &
pids+=("$!")
for _ in $(seq 100); do [[ -S "$work/wayland/wayland-shot" ]] && break; sleep 0.1; done
rm -rf "$work/data"
"$bin/seed-data" --demo-data "$work/data" "${DEMO_ENTRIES[@]}" >/dev/null
(cd "$work/data" && XDG_RUNTIME_DIR="$work/wayland" WAYLAND_DISPLAY=wayland-shot QT_QPA_PLATFORM=wayland exec "$bin/drovik") &
program=$!
pids+=("$program")
for _ in $(seq 150); do
    XDG_RUNTIME_DIR="$work/wayland" WAYLAND_DISPLAY=wayland-shot weston-debug scene-graph 2>/dev/null |
        grep -q "top-level window 'Velmora XP'" && break
    sleep 0.1
done
sleep 1.5 # the first tick fills the status bar
(cd "$work/wayland" && XDG_RUNTIME_DIR="$work/wayland" WAYLAND_DISPLAY=wayland-shot weston-screenshooter)
mv "$work/wayland"/wayland-screenshot-*.png "$out/wayland.png"
stop "$program"

# The installed program: the Debian package unpacked and started through its launcher, which
# enters the data folder under XDG_DATA_HOME.
deb="$("$ROOT/scripts/package.sh" 2>/dev/null)"
dpkg-deb -x "$deb" "$work/installed"
"$bin/seed-data" --demo-data "$work/xdg/velmora" "${DEMO_ENTRIES[@]}" >/dev/null
XDG_DATA_HOME="$work/xdg" XDG_RUNTIME_DIR="$work/run" "$work/installed/usr/bin/velmora-xp" &
installed=$!
pids+=("$installed")
window="$(wait_window '^Velmora XP$')"
sleep 1.5
shoot "$window" "$out/installed.png"
stop "$installed"
end_desktop

# At a scale of 2 on a screen twice as large.
desktop 2048x1536
QT_SCALE_FACTOR=2 pictures "$out/2x"
end_desktop
echo "$out"
