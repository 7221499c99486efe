#!/usr/bin/env bash
# The English catalogue and the sources' texts, kept in step.
#   translations.sh update LUPDATE SOURCES_LIST TS...   takes the sources' texts into the catalogues
#   translations.sh check LUPDATE SOURCES_LIST TS...    fails when a catalogue lacks a text of the
#       sources, keeps one they no longer have, or has a text without its translation
# Both read the sources the same way, so that a catalogue just updated passes the check.
set -euo pipefail
mode="$1" lupdate="$2" list="$3"
shift 3
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
read_sources() { "$lupdate" -silent -locations none -no-ui-lines -I "$root" "@$list" -ts "$@"; }
case "$mode" in
update) read_sources "$@" ;;
check)
    work="$(mktemp -d)"
    trap 'rm -rf "$work"' EXIT
    status=0
    for ts in "$@"; do
        copy="$work/$(basename "$ts")"
        cp "$ts" "$copy"
        read_sources "$copy"
        if ! cmp -s "$ts" "$copy"; then
            echo "$ts is not in step with the sources (run the update_translations target):" >&2
            diff -u "$ts" "$copy" | head -40 >&2 || true
            status=1
        fi
        if grep -nE 'type="(unfinished|obsolete|vanished)"' "$ts" >&2; then
            echo "$ts has the entries above unfinished or left over" >&2
            status=1
        fi
    done
    exit "$status"
    ;;
*) echo "usage: $0 update|check LUPDATE SOURCES_LIST TS..." >&2; exit 2 ;;
esac
