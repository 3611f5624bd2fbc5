#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs Linkpace on the demo scene with the rates shown in Xfce's panel, whose status tray shows a
# StatusNotifierItem's icon without its label, under a private X server (DISPLAY, else one of its
# own) and a private session bus, and leaves in OUT:
#   panel-22.png, panel-28.png  the screen with a panel of that size
#   item-22.png, item-28.png    the item cut out and enlarged for OCR; item-*.txt what OCR reads
#   tooltip.png                 the item's tooltip (the pointer over it)
#   menu.png                    its right-click menu
# Usage: tools/tray-watch/xfce.sh [build folder] [OUT]
set -euo pipefail
build=$(cd "${1:-$(dirname "$0")/../../build}" && pwd)
out=$(mkdir -p "${2:-$build/tray-xfce}" && cd "${2:-$build/tray-xfce}" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
home=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$home"' EXIT

if [ -z "${DISPLAY:-}" ]; then
    export DISPLAY=:$((90 + RANDOM % 100))
    Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
fi
openbox >/dev/null 2>&1 &
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache
export LINKPACE_WIFI_SCENE=$root/scenes/demo-home.json QT_QPA_PLATFORM=xcb

mkdir -p "$home/config/Linkpace" "$home/config/xfce4/xfconf/xfce-perchannel-xml"
# The rates only; nothing outside is asked.
cat >"$home/config/Linkpace/Linkpace.ini" <<'INI'
[General]
DisplayLinkpaceStatusBar=true
[Endpoints]
speedtestConfigUrl=
speedtestServersUrl=
speedtestServersStaticUrl=
publicAddressUrl=
INI
# One dark panel along the top with the status tray at its right end, as Xfce sets it up.
cat >"$home/config/xfce4/xfconf/xfce-perchannel-xml/xfce4-panel.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="dark-mode" type="bool" value="true"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="22"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
        <value type="int" value="2"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="separator">
      <property name="expand" type="bool" value="true"/>
      <property name="style" type="uint" value="0"/>
    </property>
    <property name="plugin-2" type="string" value="systray">
      <property name="square-icons" type="bool" value="true"/>
    </property>
  </property>
</channel>
XML

# shellcheck disable=SC2016 # expanded by the inner shell
dbus-run-session -- bash -c '
    build=$1 out=$2
    xfce4-panel >/dev/null 2>&1 &
    panel=$!
    for _ in $(seq 100); do
        dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.kde.StatusNotifierWatcher 2>/dev/null \
            | grep -q true && break
        sleep 0.1
    done
    "$build/linkpace" >/dev/null 2>&1 &
    linkpace=$!
    sleep 5 # a few ticks of the rates
    for size in 22 28; do
        xfconf-query -c xfce4-panel -p /panels/panel-1/size -s $size
        sleep 2
        import -window root "$out/panel-$size.png"
        # The item: the rightmost thing of the panel, its dark plate trimmed off the panel.
        convert "$out/panel-$size.png" -crop "60x${size}+1220+0" +repage -bordercolor "#353535" \
            -border 1 -fuzz 8% -trim +repage -resize 800% -colorspace gray -negate \
            -bordercolor white -border 40 "$out/item-$size.png"
        tesseract "$out/item-$size.png" - --psm 6 2>/dev/null >"$out/item-$size.txt"
    done
    xfconf-query -c xfce4-panel -p /panels/panel-1/size -s 22
    sleep 2
    xdotool mousemove $((1280 - 13)) 11
    sleep 3
    import -window root "$out/tooltip.png"
    xdotool mousemove 640 400 click 3
    xdotool mousemove $((1280 - 13)) 11 click 3
    sleep 2
    import -window root "$out/menu.png"
    xdotool key Escape
    kill $linkpace $panel
' xfce "$build" "$out"
for size in 22 28; do echo "OCR at $size px: $(tr '\n' ' ' <"$out/item-$size.txt")"; done
