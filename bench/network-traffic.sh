#!/usr/bin/env bash
# Runs bench_network_traffic in a network namespace of its own holding 50 interfaces (loopback
# and 49 bridges: bridges need no kernel module on a kernel without modules), as root. Usage: bench/network-traffic.sh [build folder]
set -euo pipefail
build=${1:-$(dirname "$0")/../build}
namespace=linkpace-bench-$$
ip netns add "$namespace"
trap 'ip netns delete "$namespace"' EXIT
ip netns exec "$namespace" ip link set lo up
for i in $(seq 1 49); do
    ip netns exec "$namespace" ip link add "bridge$i" type bridge
done
echo "interfaces: $(ip netns exec "$namespace" ip -o link | wc -l)"
ip netns exec "$namespace" "$build/bench/bench_network_traffic"
