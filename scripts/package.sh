#!/usr/bin/env bash
# Builds the Debian package (velmora-xp_VERSION_ARCH.deb, installing under /usr) in build/package
# and prints its path. Install it with: sudo apt install ./velmora-xp_*.deb
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

ensure_packages "${BUILD_PACKAGES[@]}" dpkg-dev
tree="$ROOT/build/package"
# Debian's own build flags, with every hardening option (bind now, fortified functions); taken
# in the source folder, so that the paths they map are the same from wherever this runs.
flags() { (cd "$ROOT" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"); }
# Release only for NDEBUG: its own -O3 would come after Debian's -O2.
build_tree "$tree" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG \
    -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" \
    -DCMAKE_MODULE_LINKER_FLAGS="$(flags LDFLAGS)" >&2
rm -f "$tree"/velmora-xp_*.deb
(cd "$tree" && cpack -G DEB >/dev/null)
ls "$tree"/velmora-xp_*.deb
