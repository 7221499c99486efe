# Shared by the README's two commands: installing what is missing and building a tree.
# shellcheck shell=bash

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

BUILD_PACKAGES=(g++ cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6opengl6-dev libgmime-3.0-dev libgl-dev libxcb1-dev fonts-dejavu-core librsvg2-bin qt6-translations-l10n qt6-l10n-tools qt6-tools-dev libudev-dev)
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev clang-14 libclang-rt-14-dev dbus-daemon python3-dbusmock iproute2 perl python3 chromium dovecot-core dovecot-pop3d openssl dpkg-dev lintian appstream desktop-file-utils libglib2.0-bin xvfb weston qt6-wayland udev at-spi2-core python3-pyatspi python3-dbus openbox x11-utils xdotool locales faketime)

# Installs the Debian packages that are not installed yet; quick when all are there.
ensure_packages() {
    local missing=() pkg
    for pkg in "$@"; do
        if [[ "$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null)" != "install ok installed" ]]; then
            missing+=("$pkg")
        fi
    done
    ((${#missing[@]} == 0)) && return 0

    echo "Installing: ${missing[*]}" >&2
    local sudo=()
    if ((EUID != 0)); then
        command -v sudo >/dev/null || { echo "Run as root or install sudo to install: ${missing[*]}" >&2; exit 1; }
        sudo=(sudo)
    fi
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# ensure_locale NAME CHARSET: generates a locale ("ru_RU.UTF-8" "UTF-8") that is not there yet.
ensure_locale() {
    local name="$1" charset="$2" sudo=()
    locale -a 2>/dev/null | grep -qix "${name/UTF-8/utf8}" && return 0
    ((EUID != 0)) && sudo=(sudo)
    echo "Generating the locale $name" >&2
    grep -qx "$name $charset" /etc/locale.gen 2>/dev/null ||
        echo "$name $charset" | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
    "${sudo[@]}" locale-gen >/dev/null
}

# build_tree DIR [cmake options...]: configures with the options every time, so that options
# changed since the tree was made reach it too, then builds incrementally.
build_tree() {
    local dir="$1"
    shift
    cmake -S "$ROOT" -B "$dir" -G Ninja -Wno-dev "$@" >/dev/null
    cmake --build "$dir"
}

# Debian's own build flags with every hardening option (bind now, fortified functions), as CMake
# options in DEBIAN_OPTIONS: the package is built with them, and so is the test tree, so that one
# tree serves both. Release only for NDEBUG: its own -O3 would come after Debian's -O2. Taken in
# the source folder, so that the paths they map are the same from wherever this runs.
debian_build_options() {
    flags() { (cd "$ROOT" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"); }
    DEBIAN_OPTIONS=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG
        "-DCMAKE_CXX_FLAGS=$(flags CPPFLAGS) $(flags CXXFLAGS)" "-DCMAKE_EXE_LINKER_FLAGS=$(flags LDFLAGS)"
        "-DCMAKE_MODULE_LINKER_FLAGS=$(flags LDFLAGS)")
}

# "4 min 12 s" for a number of seconds.
duration() {
    if (($1 >= 60)); then echo "$(($1 / 60)) min $(($1 % 60)) s"; else echo "$1 s"; fi
}

# stage NAME COMMAND...: one step of a long command, named when it starts and, with its time,
# when it ends. Under set -e a failing step ends the script; stage_failed, run from its EXIT
# trap, then names the step last, so that the reason stays on screen.
STAGE="" STAGE_START=0
stage() {
    STAGE="$1" STAGE_START=$SECONDS
    shift
    echo "== $STAGE" >&2
    "$@"
    echo "== $STAGE: $(duration $((SECONDS - STAGE_START)))" >&2
    STAGE=""
}
stage_failed() {
    [[ -n "$STAGE" ]] && echo "== failed: $STAGE, after $(duration $((SECONDS - STAGE_START)))" >&2
    return 0
}
