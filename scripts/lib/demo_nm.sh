# The demo's NetworkManager: python-dbusmock's NetworkManager on a private bus with a
# mobile-broadband profile and its modem, whose session is dialled and hung up like the pppd one.
# Source after demo_tree.sh.
# shellcheck shell=bash

DEMO_NM_ENTRY="Мобильный интернет"
DEMO_NM_MOCK="$ROOT/scripts/lib/nm_mock.py"
# The demo's peers and the profile as the program lists them: one phonebook, one order.
DEMO_NM_PHONEBOOK=("${DEMO_ENTRIES[0]}" "$DEMO_NM_ENTRY" "${DEMO_ENTRIES[1]}" "${DEMO_ENTRIES[2]}")

# demo_nm_start ROOT: the bus and the mock; exports DBUS_SYSTEM_BUS_ADDRESS for the program.
demo_nm_start() {
    local root="$1" started
    started="$(dbus-daemon --session --fork --print-address=1 --print-pid=1)"
    DBUS_SYSTEM_BUS_ADDRESS="$(sed -n 1p <<<"$started")"
    DEMO_NM_BUS="$(sed -n 2p <<<"$started")"
    export DBUS_SYSTEM_BUS_ADDRESS
    /usr/bin/python3 -m dbusmock --system --template networkmanager >/dev/null 2>&1 &
    DEMO_NM_PID=$!
    local tries=0
    until DEMO_NM_PROFILE="$(/usr/bin/python3 "$DEMO_NM_MOCK" "$DBUS_SYSTEM_BUS_ADDRESS" profile "$DEMO_NM_ENTRY" gsm 2>/dev/null)"; do
        (( ++tries < 100 )) || { echo "the mock NetworkManager did not start" >&2; return 1; }
        sleep 0.1
    done
    DEMO_NM_DEVICE="$(/usr/bin/python3 "$DEMO_NM_MOCK" "$DBUS_SYSTEM_BUS_ADDRESS" device 1 ppp0 ttyUSB2 10.64.12.7 10.64.0.1)"
    mkdir -p "$root/sys/class/net/ppp0/statistics"
    echo 0 > "$root/sys/class/net/ppp0/statistics/rx_bytes"
    echo 0 > "$root/sys/class/net/ppp0/statistics/tx_bytes"
}

# demo_nm_dial ROOT: activates the profile; the modem's counters grow every second.
demo_nm_dial() {
    local dev="$1/sys/class/net/ppp0"
    DEMO_NM_SESSION="$(/usr/bin/python3 "$DEMO_NM_MOCK" "$DBUS_SYSTEM_BUS_ADDRESS" activate "$DEMO_NM_PROFILE" "$DEMO_NM_DEVICE" 0)"
    (
        local rx=0 tx=0
        while [[ -d "$dev" ]]; do
            rx=$((rx + 4000 + RANDOM)); tx=$((tx + 500 + RANDOM / 8))
            echo "$rx" > "$dev/statistics/rx_bytes"
            echo "$tx" > "$dev/statistics/tx_bytes"
            sleep 1
        done
    ) &
    DEMO_NM_COUNTER=$!
}

# demo_nm_hang_up: ends the session, as NetworkManager would when the line drops.
demo_nm_hang_up() {
    /usr/bin/python3 "$DEMO_NM_MOCK" "$DBUS_SYSTEM_BUS_ADDRESS" deactivate "$DEMO_NM_SESSION" "$DEMO_NM_DEVICE" \
        2>/dev/null || true
}

demo_nm_stop() {
    [[ -n "${DEMO_NM_COUNTER:-}" ]] && kill "$DEMO_NM_COUNTER" 2>/dev/null
    [[ -n "${DEMO_NM_PID:-}" ]] && kill "$DEMO_NM_PID" 2>/dev/null
    [[ -n "${DEMO_NM_BUS:-}" ]] && kill "$DEMO_NM_BUS" 2>/dev/null
    return 0
}
