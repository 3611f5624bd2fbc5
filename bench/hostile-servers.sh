#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Hostile answers: runs Linkpace (offscreen, a fresh home, every endpoint at hostile-server on
# 127.0.0.1) against each answer of hostile-server for a while, then ends it with SIGTERM, and
# prints one JSON line per answer: the peak resident memory, the resident memory and CPU time at
# the end, and how long the end took. The upload answer needs a speed test, so speedtest-run (the
# engine alone) runs that one. The many answer runs twice: then once more from what the first
# run cached, offline ("many-cached"). The bus
# answers (menu-group, menu-show, menu-events, notifications) run Linkpace with its tray item on
# a session bus of its own, where hostile-bus-peer floods the item's menu or owns the
# notification service without answering, and add how long the main thread stood still.
#   bench/hostile-servers.sh [build folder] [seconds per answer, default 15] [answers...]
# (the upload answer runs at least 16 s: its phase starts about 12 s into a test).
# Targets: at most 200 MB resident each; the process gone within 3 s of SIGTERM; the main
# thread still for at most 50 ms at a bus call, and the names kept on the bus.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-${LINKPACE_BUILD_DIR:-$root/build}}
seconds=${2:-15}
answers=("${@:3}")
[ ${#answers[@]} -gt 0 ] || answers=(header body chunk length trickle xml many upload
    menu-group menu-show menu-events notifications)
bus_answers=(menu-group menu-show menu-events notifications)
for program in linkpace bench/hostile-server bench/speedtest-run bench/hostile-bus-peer \
    bench/libmain-thread-stalls.so; do
    [ -x "$build/$program" ] || { echo "hostile-servers.sh: $build/$program is not built" >&2; exit 2; }
done

work=$(mktemp -d /tmp/linkpace-hostile.XXXXXX)
server_pid=
bus_pid=
cleanup() {
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
    [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
[ -n "${LINKPACE_BENCH_KEEP:-}" ] && trap - EXIT # keeps the logs in $work

peak_kb() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status" 2>/dev/null || echo 0; }
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status" 2>/dev/null || echo 0; }
# User and system time in hundredths of a second.
cpu_cs() {
    local ticks
    ticks=$(awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0)
    echo $((ticks * 100 / $(getconf CLK_TCK)))
}

# Starts hostile-server in `mode`; sets $base to its address.
start_server() {
    "$build/bench/hostile-server" "$1" >"$work/port" &
    server_pid=$!
    for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
    base=http://127.0.0.1:$(head -1 "$work/port")
}

stop_server() {
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    server_pid=
}

# Sends SIGTERM and prints the milliseconds to the process's end, up to 20 s; a process still
# there then is killed.
end_timed() {
    local pid=$1 start now_ns
    start=$(date +%s%N)
    kill -TERM "$pid" 2>/dev/null || true
    while kill -0 "$pid" 2>/dev/null; do
        now_ns=$(date +%s%N)
        if [ $(((now_ns - start) / 1000000)) -ge 20000 ]; then
            kill -KILL "$pid" 2>/dev/null || true
            break
        fi
        sleep 0.01
    done
    echo $((($(date +%s%N) - start) / 1000000))
    wait "$pid" 2>/dev/null || true
}

# Runs the command in the background for $seconds, then SIGTERM; prints the JSON line.
measure() {
    local answer=$1 window=$2
    shift 2
    "$@" >"$work/$answer.log" 2>&1 &
    local pid=$! peak=0 now until=$(($(date +%s) + window))
    while [ "$(date +%s)" -lt "$until" ] && kill -0 "$pid" 2>/dev/null; do
        now=$(peak_kb "$pid")
        [ "${now:-0}" -gt "$peak" ] && peak=$now
        sleep 0.1
    done
    local rss cpu term_ms
    rss=$(rss_kb "$pid")
    cpu=$(cpu_cs "$pid")
    term_ms=$(end_timed "$pid")
    printf '{"answer":"%s","peak_rss_mb":%d,"rss_mb":%d,"cpu_s":%d.%02d,"term_ms":%d,"within_targets":%s}\n' \
        "$answer" $((peak / 1024)) $((${rss:-0} / 1024)) $((cpu / 100)) $((cpu % 100)) "$term_ms" \
        "$([ $((peak / 1024)) -le 200 ] && [ "$term_ms" -le 3000 ] && echo true || echo false)"
}

# Linkpace in $home, measured as `answer`.
run_linkpace() {
    HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache \
        QT_QPA_PLATFORM=offscreen \
        LINKPACE_WIFI_SCENE=$root/scenes/demo-home.json \
        measure "$1" "$seconds" "$build/linkpace"
}

# A bus answer: a session bus of its own, hostile-bus-peer on it, and Linkpace with its tray item
# and the suspicious-network warning on (main-thread-stalls loaded into it). For the notification
# service's answer the link roams between two access points of its network every 4 s, so that
# each roam to the second one, never trusted, is warned about.
measure_bus() {
    local answer=$1 home=$work/home-$1 scene=$root/scenes/demo-home.json
    local address pid peer_pid peak term_ms peer stall kept
    mkdir -p "$home/config/Linkpace"
    cat >"$home/config/Linkpace/Linkpace.ini" <<INI
[General]
DisplayLinkpaceStatusBar=true
checkPhishingWifi=true

[Endpoints]
speedtestConfigUrl=
speedtestServersUrl=
speedtestServersStaticUrl=
publicAddressUrl=
adServerBaseUrl=
INI
    if [ "$answer" = notifications ]; then
        scene=$work/roaming.json
        jq --argjson seconds "$seconds" '.changes = [range(4; $seconds + 8; 4) | {at: .,
            roam: {bssid: (if . % 8 == 4 then "3c:37:86:10:20:41" else "3c:37:86:10:20:31" end),
                   signal: -55}}]' "$root/scenes/demo-home.json" >"$scene"
    fi
    dbus-daemon --session --nofork --print-address=1 >"$work/bus-$answer" 2>"$work/bus-$answer.log" &
    bus_pid=$!
    for _ in $(seq 50); do [ -s "$work/bus-$answer" ] && break; sleep 0.1; done
    address=$(head -1 "$work/bus-$answer")
    DBUS_SESSION_BUS_ADDRESS=$address LINKPACE_STALLS=$work/$answer.stalls \
        "$build/bench/hostile-bus-peer" "$answer" "$seconds" >"$work/$answer.peer" &
    peer_pid=$!
    DBUS_SESSION_BUS_ADDRESS=$address HOME=$home XDG_CONFIG_HOME=$home/config \
        XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache QT_QPA_PLATFORM=offscreen \
        LINKPACE_WIFI_SCENE=$scene LINKPACE_STALLS=$work/$answer.stalls \
        LD_PRELOAD=$build/bench/libmain-thread-stalls.so \
        "$build/linkpace" >"$work/$answer.log" 2>&1 &
    pid=$!
    wait "$peer_pid" || true
    peak=$(peak_kb "$pid") # the high-water mark so far
    term_ms=$(end_timed "$pid")
    kill "$bus_pid" 2>/dev/null || true
    wait "$bus_pid" 2>/dev/null || true
    bus_pid=
    peer=$(head -1 "$work/$answer.peer")
    [ -n "$peer" ] || peer='{"mode":"","reply":"none","reply_ms":-1,"item_wait_ms":-1,"bus_wait_ms":-1,"main_stall_ms":-1,"names_kept":false}'
    stall=$(sed -n 's/.*"main_stall_ms":\(-\{0,1\}[0-9]*\).*/\1/p' <<<"$peer")
    kept=$(sed -n 's/.*"names_kept":\([a-z]*\).*/\1/p' <<<"$peer")
    printf '{"answer":"%s","peak_rss_mb":%d,"term_ms":%d,%s,"within_targets":%s}\n' \
        "$answer" $((peak / 1024)) "$term_ms" "$(sed 's/^{"mode":"[^"]*",//; s/}$//' <<<"$peer")" \
        "$([ $((peak / 1024)) -le 200 ] && [ "$term_ms" -le 3000 ] && [ "$stall" -ge 0 ] \
            && [ "$stall" -le 50 ] && [ "$kept" = true ] && echo true || echo false)"
}

for answer in "${answers[@]}"; do
    [ "$answer" = upload ] && continue
    if [[ " ${bus_answers[*]} " == *" $answer "* ]]; then
        measure_bus "$answer"
        continue
    fi
    start_server "$answer"
    home=$work/home-$answer
    mkdir -p "$home/config/Linkpace"
    cat >"$home/config/Linkpace/Linkpace.ini" <<INI
[Endpoints]
speedtestConfigUrl=$base/speedtest-config.php
speedtestServersUrl=$base/speedtest-servers.php
speedtestServersStaticUrl=$base/speedtest-servers-static.php
publicAddressUrl=$base/
adServerBaseUrl=
INI
    # All three lists, as a start with the maker's list set asks for them.
    [ "$answer" = many ] && echo "makerServerListUrl=$base/tester" >>"$home/config/Linkpace/Linkpace.ini"
    run_linkpace "$answer"
    stop_server
    # The next start, with the server gone: what the cache holds is all it reads.
    if [ "$answer" = many ]; then run_linkpace many-cached; fi
done

[[ " ${answers[*]} " == *" upload "* ]] || exit 0
start_server upload
HOME=$work XDG_CONFIG_HOME=$work/config \
    measure upload $((seconds < 16 ? 16 : seconds)) "$build/bench/speedtest-run" \
    --set "Endpoints/speedtestConfigUrl=$base/speedtest-config.php" \
    --set "Endpoints/speedtestServersUrl=$base/speedtest-servers.php" \
    --set "Endpoints/speedtestServersStaticUrl=" \
    --set "Endpoints/makerServerListUrl=" \
    --set "Endpoints/pingUrl=$base/" \
    --set "Endpoints/pingSites=http://127.0.0.1" \
    --set "Endpoints/downloadUrl=$base/big.bin"
stop_server
