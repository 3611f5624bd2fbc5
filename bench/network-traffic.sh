#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs bench_network_traffic in a network namespace of its own holding 50 interfaces (loopback
# and 49 bridges: bridges need no kernel module on a kernel without modules) and a default route
# over the first bridge, as root. Usage: bench/network-traffic.sh [build folder]
set -euo pipefail
build=${1:-$(dirname "$0")/../build}
namespace=linkpace-bench-$$
ip netns add "$namespace"
trap 'ip netns delete "$namespace"' EXIT
ip netns exec "$namespace" ip link set lo up
for i in $(seq 1 49); do
    ip netns exec "$namespace" ip link add "bridge$i" type bridge
done
ip netns exec "$namespace" ip addr add 192.0.2.10/24 dev bridge1
ip netns exec "$namespace" ip link set bridge1 up
ip netns exec "$namespace" ip route add default via 192.0.2.1 dev bridge1
echo "interfaces: $(ip netns exec "$namespace" ip -o link | wc -l)"
ip netns exec "$namespace" "$build/bench/bench_network_traffic"
