#!/usr/bin/env bash
# Runs idle-run (Linkpace idle with the tray item and its popover open on the demo scene) under a
# private X server with a window manager and a tray host, and a private session bus.
# Usage: bench/idle.sh [build folder] [seconds]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
seconds=${2:-60}
home=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$home"' EXIT

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
trayer --edge top --align right --widthtype request --height 24 >/dev/null 2>&1 &

export HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache
export LINKPACE_WIFI_SCENE=$root/scenes/demo-home.json
export QT_QPA_PLATFORM=xcb
dbus-run-session -- "$build/bench/idle-run" "$seconds"
