#!/usr/bin/env bash
# Builds the Debian package (velmora-xp_VERSION_ARCH.deb, installing under /usr) in build/package,
# or in the build tree given, and prints its path. Install it with: sudo apt install ./velmora-xp_*.deb
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

ensure_packages "${BUILD_PACKAGES[@]}" dpkg-dev
if (($# > 0)); then
    # A tree made by the caller with Debian's flags (the test command's): brought up to date only.
    tree="$1"
    cmake --build "$tree" >&2
else
    tree="$ROOT/build/package"
    debian_build_options
    build_tree "$tree" "${DEBIAN_OPTIONS[@]}" -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF >&2
fi
rm -f "$tree"/velmora-xp_*.deb
(cd "$tree" && cpack -G DEB >/dev/null)
ls "$tree"/velmora-xp_*.deb
