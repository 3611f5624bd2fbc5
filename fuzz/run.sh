#!/usr/bin/env bash
# Builds the fuzz target with clang into $1 and runs it for $2 seconds (default 45) from the seed
# corpus. Fails on the first crash, sanitizer report or leak.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(mkdir -p "${1:?usage: run.sh BUILD_DIR [SECONDS]}" && cd "$1" && pwd)
seconds=${2:-45}

if [ ! -f "$build/build.ninja" ]; then
    CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -- --quiet

# Grows in the build tree; the seeds in the source tree stay as they are.
corpus="$build/corpus"
mkdir -p "$corpus"
cd "$build"
exec ./fuzz_BssParser -max_total_time="$seconds" -max_len=4096 -timeout=10 -print_final_stats=1 \
    "$corpus" "$here/corpus"
