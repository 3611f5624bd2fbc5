#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs idle-run (Linkpace idle with the tray item and its popover open, or its main window shown,
# on the demo scene) under a private X server with a window manager and a tray host, and a private
# session bus.
# Usage: bench/idle.sh [build folder] [seconds] [popover|main-window]
set -euo pipefail
build=${1:-$(dirname "$0")/../build}
seconds=${2:-60}
shown=${3:-popover}
# shellcheck source=../scripts/desktop-session.sh
source "$(dirname "$0")/../scripts/desktop-session.sh"
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$home"' EXIT

dbus-run-session -- "$build/bench/idle-run" "$seconds" "$shown"
