# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that run Linkpace as a user sees it: a private X server (1280×800) with
# openbox and a dark trayer panel at the top right, and a fresh home with the demo scene. The
# caller's EXIT trap should end its jobs and remove $home.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
home=$(mktemp -d)

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
trayer --edge top --align right --widthtype request --height 24 --tint 0x303030 \
    --transparent true --alpha 0 >/dev/null 2>&1 &

export HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache
export LINKPACE_WIFI_SCENE=$root/scenes/demo-home.json QT_QPA_PLATFORM=xcb

# Nothing outside is asked: the speed-test lists and the public address point nowhere. A caller
# may write its own settings over this file or add groups to it.
mkdir -p "$home/config/Linkpace"
cat >"$home/config/Linkpace/Linkpace.ini" <<'INI'
[Endpoints]
speedtestConfigUrl=
speedtestServersUrl=
speedtestServersStaticUrl=
publicAddressUrl=
INI
