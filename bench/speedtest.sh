#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Speed-test benchmark: runs bench/speedtest-run, parallel curl transfers and speedtest-cli against
# one nginx in a network namespace of its own, on its loopback shaped with tc (one queue for both
# directions, then one per direction, at a slow and a fast rate) and unshaped, and prints the
# figures and the ratios as JSON lines.
#   bench/speedtest.sh [build folder] [link...]   (as root: it makes a namespace and shapes a link)
# The links, all unless named: slow-one-queue, slow-per-direction, fast-per-direction, unshaped;
# the rates: LINKPACE_BENCH_RATE (slow, 100mbit) and LINKPACE_BENCH_FAST_RATE (1gbit).
# Needs nginx-light, curl, speedtest-cli and iproute2 (scripts/setup.sh dev installs them) and a
# built speedtest-run.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-${LINKPACE_BUILD_DIR:-$root/build}}
shift || true
links=("$@")
[ ${#links[@]} -gt 0 ] || links=(slow-one-queue slow-per-direction fast-per-direction unshaped)
run=$build/bench/speedtest-run
rate=${LINKPACE_BENCH_RATE:-100mbit}
fast_rate=${LINKPACE_BENCH_FAST_RATE:-1gbit}
[ "$(id -u)" -eq 0 ] || { echo "speedtest.sh: run as root" >&2; exit 2; }
[ -x "$run" ] || { echo "speedtest.sh: $run is not built" >&2; exit 2; }

work=$(mktemp -d /tmp/linkpace-bench.XXXXXX)
chmod 755 "$work" # nginx's workers read it as www-data
ns=linkpace-bench-$$
cleanup() {
    [ -f "$work/nginx.pid" ] && kill "$(cat "$work/nginx.pid")" 2>/dev/null || true
    ip netns del "$ns" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
[ -n "${LINKPACE_BENCH_KEEP:-}" ] && trap - EXIT
inns() { ip netns exec "$ns" "$@"; }

# Content: the ten test images (about the size of the service's: 2 bytes per pixel), a large
# file (sparse, so it costs no disk), the lists, the configuration and the latency page.
www=$work/www
mkdir -p "$www/speedtest" "$work/tmp"
for n in 350 500 750 1000 1500 2000 2500 3000 3500 4000; do
    head -c $((2 * n * n)) /dev/urandom >"$www/speedtest/random${n}x${n}.jpg"
done
truncate -s 4G "$www/big.bin"
echo "test=test" >"$www/speedtest/latency.txt"
cat >"$www/speedtest-config.php" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<settings>
<client ip="127.0.0.1" lat="0" lon="0" isp="Loopback" country="ZZ"/>
<server-config threadcount="4" ignoreids="" notonmap="" forcepingid="" preferredserverid=""/>
<download testlength="10" initialtest="250K" mintestsize="250K" threadsperurl="4"/>
<upload testlength="10" ratio="5" initialtest="0" mintestsize="32K" threads="2" maxchunksize="512K" maxchunkcount="50" threadsperurl="4"/>
</settings>
XML
server='<server url="http://127.0.0.1/speedtest/upload.php" lat="0.1" lon="0" name="Loopback" country="Nowhere" cc="ZZ" sponsor="Bench" id="1" host="127.0.0.1:80"/>'
for list in speedtest-servers.php speedtest-servers-static.php; do
    printf '<?xml version="1.0" encoding="UTF-8"?>\n<settings><servers>%s</servers></settings>\n' \
        "$server" >"$www/$list"
done
for size in 32768 65536 131072 262144 524288 1048576 7340032; do
    truncate -s "$size" "$work/payload-$size"
done
printf '127.0.0.1 localhost www.speedtest.net c.speedtest.net\n' >"$work/hosts"

cat >"$work/nginx.conf" <<NGINX
worker_processes 2;
pid $work/nginx.pid;
error_log $work/error.log;
events { worker_connections 1024; }
http {
    access_log off;
    sendfile on;
    tcp_nopush on;
    keepalive_requests 100000;
    client_body_temp_path $work/tmp;
    proxy_temp_path $work/tmp;
    fastcgi_temp_path $work/tmp;
    uwsgi_temp_path $work/tmp;
    scgi_temp_path $work/tmp;
    types { application/xml php; image/jpeg jpg; }
    default_type application/octet-stream;
    server {
        listen 127.0.0.1:80;
        root $www;
        # Takes the whole body before it answers, as the service's upload page does; the
        # answer comes from a second server over a Unix socket, off the measured link.
        location = /speedtest/upload.php {
            client_max_body_size 0;
            client_body_buffer_size 8m;
            proxy_pass_request_body off;
            proxy_set_header Content-Length "";
            proxy_pass http://unix:$work/answer.sock:/;
        }
    }
    server {
        listen unix:$work/answer.sock;
        location / { return 200 "size=0"; }
    }
}
NGINX

ip netns add "$ns"
inns ip link set lo up
inns nginx -c "$work/nginx.conf"

base=http://127.0.0.1
engine() {
    inns "$run" \
        --set "Endpoints/speedtestConfigUrl=$base/speedtest-config.php" \
        --set "Endpoints/speedtestServersUrl=$base/speedtest-servers.php" \
        --set "Endpoints/speedtestServersStaticUrl=$base/speedtest-servers-static.php" \
        --set "Endpoints/makerServerListUrl=" \
        --set "Endpoints/pingUrl=$base/favicon.ico" \
        --set "Endpoints/downloadUrl=$base/big.bin" \
        --set "Endpoints/pingSites=$base" "$@" | tail -n 1 # the console lines come first
}

# Bytes that crossed the namespace's loopback so far: each packet is counted once, at its
# transmission, after the shaper let it through.
link_bytes() { inns cat /sys/class/net/lo/statistics/tx_bytes; }

# The line's reference: eight curl transfers of large bodies at once for 8.5 s (killed then), each
# direction on its own: the large file down, 7 MB bodies posted one after the other up. Prints
# the rate in bytes per second of what crossed the link meanwhile.
curl_parallel() {
    local kind=$1 args=() start end before after
    if [ "$kind" = down ]; then
        for _ in $(seq 16); do args+=(-o /dev/null "$base/big.bin"); done
    else
        for _ in $(seq 400); do args+=(-o /dev/null "$base/speedtest/upload.php"); done
        args=(--data-binary "@$work/payload-7340032" "${args[@]}")
    fi
    before=$(link_bytes)
    start=$(date +%s.%N)
    inns timeout 8.5 curl -s -Z --parallel-immediate --parallel-max 8 "${args[@]}" \
        >/dev/null 2>&1 || true
    end=$(date +%s.%N)
    after=$(link_bytes)
    awk -v k="$((after - before))" -v s="$start" -v e="$end" 'BEGIN { printf "%.0f", k / (e - s) }'
}

speedtest_cli() {
    local timing=$work/cli-time json
    json=$(TIMEFORMAT='%U %S'; { time inns unshare -m sh -c \
        "mount --bind '$work/hosts' /etc/hosts && exec speedtest-cli --json --server 1" \
        2>/dev/null; } 2>"$timing")
    printf '{"cli":%s,"cli_cpu_s":%s}' "$json" "$(awk '{ print $1 + $2 }' "$timing")"
}

# One run of each on the link as it is shaped now; `line` is its rate per direction (tc's
# notation), empty when unshaped: the parallel curl transfers are its line then.
measure() {
    local link=$1 line=$2 engine_json paused_json curl_down curl_up cli_json
    engine_json=$(engine)
    paused_json=$(engine --upload-pause 1000)
    curl_down=$(curl_parallel down)
    curl_up=$(curl_parallel up)
    cli_json=$(speedtest_cli)
    python3 - "$link" "$line" "$engine_json" "$paused_json" "$curl_down" "$curl_up" "$cli_json" <<'PY'
import json, re, sys
link, line = sys.argv[1], sys.argv[2]
engine, paused = json.loads(sys.argv[3]), json.loads(sys.argv[4])
curl_down, curl_up = float(sys.argv[5]), float(sys.argv[6])
cli = json.loads(sys.argv[7])
def bytes_per_second(rate):
    number, unit = re.fullmatch(r"([0-9.]+)([kmg]?)bit", rate).groups()
    return float(number) * {"": 1, "k": 1e3, "m": 1e6, "g": 1e9}[unit] / 8
line_down = line_up = bytes_per_second(line) if line else None
if not line:
    line_down, line_up = curl_down, curl_up
cli_down, cli_up = cli["cli"]["download"] / 8, cli["cli"]["upload"] / 8
ratio = lambda a, b: round(a / b, 3) if a and b else None
moved = (engine["bytes_down"] + engine["bytes_up"]) / 1e9
cli_moved = (cli["cli"]["bytes_received"] + cli["cli"]["bytes_sent"]) / 1e9
engine_cpu_per_gb = engine["cpu_s"] / moved if moved else None
cli_cpu_per_gb = cli["cli_cpu_s"] / cli_moved if cli_moved else None
print(json.dumps({
    "link": link,
    "engine": engine,
    "line_download_Bps": line_down,
    "line_upload_Bps": line_up,
    "curl_parallel_download_Bps": curl_down,
    "curl_parallel_upload_Bps": curl_up,
    "speedtest_cli": {"download_Bps": cli_down, "upload_Bps": cli_up,
                      "bytes": cli["cli"]["bytes_received"] + cli["cli"]["bytes_sent"], "cpu_s": cli["cli_cpu_s"]},
    "download_vs_line": ratio(engine["download_Bps"], line_down),
    "upload_vs_line": ratio(engine["upload_Bps"], line_up),
    "download_vs_cli": ratio(engine["download_Bps"], cli_down),
    "upload_vs_cli": ratio(engine["upload_Bps"], cli_up),
    "download_vs_curl_parallel": ratio(engine["download_Bps"], curl_down),
    "upload_vs_curl_parallel": ratio(engine["upload_Bps"], curl_up),
    "upload_after_pause_Bps": paused["upload_Bps"],
    "upload_after_pause_vs_line": ratio(paused["upload_Bps"], line_up),
    "cli_vs_line": [ratio(cli_down, line_down), ratio(cli_up, line_up)],
    "curl_parallel_vs_line": [ratio(curl_down, line_down), ratio(curl_up, line_up)],
    "cpu_s_per_GB": engine_cpu_per_gb,
    "cli_cpu_s_per_GB": cli_cpu_per_gb,
    "cpu_vs_cli": ratio(engine_cpu_per_gb, cli_cpu_per_gb),
    "upload_peak_rss_MB": engine["peak_rss_kb"] / 1024,
}))
PY
}

# One queue for both directions: the download's cancelled tail and its acknowledgements stand
# in front of the upload that follows, which no access link does.
one_queue() {
    inns tc qdisc add dev lo root tbf rate "$1" burst 512kb latency 50ms
}
# A queue per direction, as on an access link: the server's packets (source port 80) in one,
# everything the client sends in the other, each as deep as the tbf above at 100 Mbit/s (rate x
# 50 ms + burst).
per_direction() {
    inns tc qdisc add dev lo root handle 1: htb default 20 r2q 1000
    for class in 10 20; do
        inns tc class add dev lo parent 1: classid "1:$class" htb rate "$1" ceil "$1" burst 512kb
        inns tc qdisc add dev lo parent "1:$class" bfifo limit 1150kb
    done
    inns tc filter add dev lo parent 1: protocol ip prio 1 u32 match ip sport 80 0xffff flowid 1:10
}

for link in "${links[@]}"; do
    case $link in
    slow-one-queue) one_queue "$rate" && measure "shaped $rate, one queue" "$rate" ;;
    slow-per-direction) per_direction "$rate" && measure "shaped $rate per direction" "$rate" ;;
    fast-per-direction)
        per_direction "$fast_rate" && measure "shaped $fast_rate per direction" "$fast_rate"
        ;;
    unshaped) measure "unshaped loopback" "" ;;
    *) echo "speedtest.sh: unknown link $link" >&2; exit 2 ;;
    esac
    inns tc qdisc del dev lo root 2>/dev/null || true
done
