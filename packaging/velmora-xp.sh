#!/bin/sh
# velmora-xp: starts Velmora XP in the user's data folder.
#   velmora-xp                   start the program (its five data files live in the data folder)
#   velmora-xp --autostart on    start it with every desktop session (XDG autostart)
#   velmora-xp --autostart off   no longer start it with the session
#   velmora-xp --version         print the version
set -eu

# The program sits in ../lib/velmora-xp beside this script, whatever the prefix.
self="$(readlink -f "$0")"
program="$(dirname "$self")/../lib/velmora-xp/drovik"

# XDG paths count only when absolute; else the defaults.
xdg_dir() {
    case "$1" in
        /*) printf '%s\n' "$1" ;;
        *) printf '%s\n' "$2" ;;
    esac
}

# A desktop entry's string value: its own escape for the backslash.
entry_string() {
    printf '%s\n' "$1" | sed 's/\\/\\\\/g'
}

# One quoted argument of a desktop entry's Exec: a backslash before each of \ " ` $ inside the
# quotes, %% for a literal %, then the string escape over all of it.
entry_argument() {
    entry_string "\"$(printf '%s\n' "$1" | sed -e 's/[\\"`$]/\\&/g' -e 's/%/%%/g')\""
}

# The autostart entry's Exec. GLib looks for the program before it turns %% into %, so it would
# not find a path that holds a %: then a shell it does find runs the launcher.
entry_exec() {
    case "$1" in
        *%*) printf 'sh -c %s %s\n' "$(entry_argument 'exec "$0"')" "$(entry_argument "$1")" ;;
        *) entry_argument "$1" ;;
    esac
}

autostart() {
    folder="$(xdg_dir "${XDG_CONFIG_HOME:-}" "$HOME/.config")/autostart"
    entry="$folder/velmora-xp.desktop"
    case "${1:-}" in
        on)
            # A line break or another control character cannot stand in a one-line value.
            case "$self" in
                *[[:cntrl:]]*)
                    echo "velmora-xp: the install folder's name holds a control character; autostart cannot name it" >&2
                    exit 1
                    ;;
            esac
            mkdir -p "$folder"
            cat > "$entry.tmp" <<ENTRY
[Desktop Entry]
Type=Application
Name=Velmora XP
Comment=Start Velmora XP with the desktop session
TryExec=$(entry_string "$self")
Exec=$(entry_exec "$self")
Icon=velmora-xp
Terminal=false
X-GNOME-Autostart-enabled=true
ENTRY
            mv -f "$entry.tmp" "$entry"
            echo "Velmora XP starts with the session ($entry)."
            echo "To start it in the tray, tick \"Запускать свернутым в tray\" on the \"Настройки\" page."
            ;;
        off)
            rm -f "$entry"
            echo "Velmora XP no longer starts with the session."
            ;;
        *)
            echo "usage: velmora-xp --autostart on|off" >&2
            exit 2
            ;;
    esac
}

case "${1:-}" in
    --autostart)
        autostart "${2:-}"
        exit 0
        ;;
    --version)
        exec "$program" --version
        ;;
esac

data="$(xdg_dir "${XDG_DATA_HOME:-}" "$HOME/.local/share")/velmora"
if [ ! -d "$data" ]; then
    mkdir -p "$data"
    chmod 700 "$data"
fi
cd "$data"
exec "$program" "$@"
