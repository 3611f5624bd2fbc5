#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs Linkpace on the demo scene with the name and the rates on, under a private X server with a
# window manager and an XEmbed tray (trayer) and a private session bus, and leaves in OUT:
#   tray-watch.txt  what a StatusNotifierItem panel sees (tray-watch as the bus's watcher)
#   icons/          that item's icon in every size
#   popover.png     the screen after a click on the item at the top right (Activate over D-Bus)
#   xembed.png      the screen with no watcher on the bus: the item in trayer's XEmbed tray
# Usage: tools/tray-watch/demo.sh [build folder] [OUT]
set -euo pipefail
build=${1:-$(dirname "$0")/../../build}
out=$(mkdir -p "${2:-$build/tray-demo}" && cd "${2:-$build/tray-demo}" && pwd)
# shellcheck source=../../scripts/desktop-session.sh
source "$(dirname "$0")/../../scripts/desktop-session.sh"
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$home"' EXIT

mkdir -p "$home/config/Linkpace"
# Both texts on; no outside address is asked.
cat >"$home/config/Linkpace/Linkpace.ini" <<'INI'
[General]
DisplayStatusBar=true
DisplayLinkpaceStatusBar=true
[Endpoints]
speedtestConfigUrl=
speedtestServersUrl=
speedtestServersStaticUrl=
publicAddressUrl=
INI

# shellcheck disable=SC2016 # expanded by the inner shell
dbus-run-session -- bash -c '
    build=$1 out=$2
    "$build/tools/tray-watch/tray-watch" --count 7 --icons "$out/icons" >"$out/tray-watch.txt" &
    sleep 0.5
    "$build/linkpace" >/dev/null 2>&1 &
    linkpace=$!
    sleep 5
    item=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.ListNames | grep -o "org.kde.StatusNotifierItem-[0-9-]*" | head -n1)
    # Panels wait for the answer; so does this call.
    dbus-send --session --print-reply=literal --dest="$item" /StatusNotifierItem org.kde.StatusNotifierItem.Activate \
        int32:1275 int32:12
    sleep 1
    import -window root "$out/popover.png"
    wait %1 # tray-watch ends: the item moves to the XEmbed tray
    sleep 2
    import -window root "$out/xembed.png"
    kill $linkpace
' demo "$build" "$out"
cat "$out/tray-watch.txt"
