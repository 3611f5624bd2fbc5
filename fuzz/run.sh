#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz target fuzz_NAME with clang and runs it for SECONDS (default 45) from its seed
# corpus, with its dictionary when it has one. Fails on the first crash, sanitizer report or leak.
#   fuzz/run.sh NAME [SECONDS]        e.g. fuzz/run.sh SpeedTestXml 600
# LINKPACE_FUZZ_BUILD_DIR moves the build folder (default: build-fuzz beside fuzz/); extra
# options after SECONDS go to libFuzzer (-jobs=2, -max_len=4096, ...).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
name=${1:?usage: run.sh NAME [SECONDS] [libFuzzer options...]}
name=${name#fuzz_}
seconds=${2:-45}
shift $(($# < 2 ? $# : 2))
build=${LINKPACE_FUZZ_BUILD_DIR:-$here/../build-fuzz}
build=$(mkdir -p "$build" && cd "$build" && pwd)
[ -f "$here/fuzz_$name.cpp" ] || { echo "no fuzz target $name in $here" >&2; exit 2; }

# Several targets may start at once (CTest runs them in parallel): one builds at a time.
(
    flock 9
    if [ ! -f "$build/build.ninja" ]; then
        CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    fi
    cmake --build "$build" --target "fuzz_$name" -- --quiet
) 9>"$build/.build-lock"

# Grows in the build tree; the seeds in the source tree stay as they are.
corpus="$build/corpus/$name"
mkdir -p "$corpus"
options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048
    -print_final_stats=1 -artifact_prefix="$build/$name-")
[ -f "$here/dict/$name.dict" ] && options+=(-dict="$here/dict/$name.dict")
cd "$build"
exec "./fuzz_$name" "${options[@]}" "$@" "$corpus" "$here/corpus/$name"
