#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the files a desktop and a distribution take from the build, with their own validators.
# Exits 77 (skipped) when the validator is not installed.
#   tests/delivery.sh desktop-entry FILE
#   tests/delivery.sh metainfo FILE
#   tests/delivery.sh manual FILE
#   tests/delivery.sh icons SVG PNG_FOLDER
set -euo pipefail

need() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "$tool is not installed: skipped"; exit 77; }
    done
}

case "$1" in
desktop-entry)
    need desktop-file-validate
    # It exits 0 on hints and warnings too: any output fails.
    out=$(desktop-file-validate "$2" 2>&1)
    [ -z "$out" ] || { echo "$out"; exit 1; }
    ;;
metainfo)
    need appstreamcli
    appstreamcli validate --no-net "$2"
    ;;
manual)
    need man groff
    # Both print warnings without failing.
    out=$( { LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$2" >/dev/null; } 2>&1)
    out+=$(groff -wall -mandoc -Tutf8 -z "$2" 2>&1)
    [ -z "$out" ] || { echo "$out"; exit 1; }
    ;;
icons)
    need rsvg-convert compare identify
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    for png in "$3"/*x*.png; do
        size=$(basename "$png" .png)
        [ "$(identify -format '%wx%h %[channels]' "$png")" = "$size srgba" ] \
            || { echo "$png: $(identify -format '%wx%h %[channels]' "$png"), wanted $size with alpha"; exit 1; }
        rsvg-convert -w "${size%x*}" -h "${size#*x}" "$2" -o "$work/$size.png"
        # Renderers differ a little at the edges; a changed drawing differs a lot.
        # compare exits 1 when the images differ at all.
        error=$(compare -metric RMSE "$png" "$work/$size.png" null: 2>&1 || true)
        error=$(sed 's/.*(\(.*\))/\1/' <<<"$error")
        awk -v e="$error" 'BEGIN { exit !(e < 0.02) }' \
            || { echo "$png differs from $2 drawn at $size (RMSE $error)"; exit 1; }
    done
    ;;
*)
    echo "usage: $0 desktop-entry|metainfo|manual|icons ..." >&2
    exit 2
    ;;
esac
