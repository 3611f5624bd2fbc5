#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up a Debian 12 machine for Linkpace, builds it, then starts it or runs every test.
#   scripts/setup.sh run        install what is missing, build, start Linkpace
#   scripts/setup.sh test       install what is missing, build (with GCC, and with clang into a
#                               folder of its own), run the whole test suite
#   scripts/setup.sh sanitize   the same as test, built with ASan and UBSan in a folder of its own
#   scripts/setup.sh package    a Release build without tests in a folder of its own, packed into
#                               dist/linkpace_<version>_<arch>.deb and checked with lintian
# LINKPACE_BUILD_DIR, LINKPACE_CLANG_BUILD_DIR, LINKPACE_SANITIZE_BUILD_DIR and
# LINKPACE_PACKAGE_BUILD_DIR move the build folders.
# Idempotent: packages already there are not touched and an up-to-date build does nothing.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
mode=${1:-run}
configure=()
# The builds are the presets of CMakePresets.json (dev, sanitize, release), here in folders that
# the variables above may move.
case "$mode" in
run | test)
    preset=dev
    build=${LINKPACE_BUILD_DIR:-$root/build}
    ;;
sanitize)
    preset=sanitize
    build=${LINKPACE_SANITIZE_BUILD_DIR:-$root/build-sanitize}
    ;;
package)
    preset=release
    build=${LINKPACE_PACKAGE_BUILD_DIR:-$root/build-package}
    ;;
*)
    echo "usage: $0 run|test|sanitize|package" >&2
    exit 2
    ;;
esac

packages=(
    build-essential cmake ninja-build pkg-config ccache
    # the format check (pinned: another version lays some lines out otherwise)
    clang-format-14
    qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libqt6sql6-sqlite
    qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-qpa-plugins libgl-dev
    # the IEEE registry the scanner's vendor list is made from
    ieee-data
    # the reachability test's network namespace
    iproute2
    # the speed-test benchmark's server and its yardsticks
    nginx-light
    curl
    speedtest-cli
    # the smoke test's X server and window lister; the idle benchmark's and the screenshots' window
    # manager, tray host and screen grabber
    xvfb x11-utils openbox trayer imagemagick
    # the fonts a desktop has, so that tests measure text as users see it; the platform theme of
    # desktops without their own (fonts and palettes come from it)
    fonts-noto-core fonts-noto-mono fonts-dejavu-core qt6ct
    # Xfce's panel, whose status tray shows a StatusNotifierItem without its label, the pointer
    # and clicks of tools/tray-watch/xfce.sh, and the OCR that reads the tray icon (its test too)
    xfce4-panel xdotool tesseract-ocr
    # Wi-Fi: nl80211 through libnl
    libnl-3-dev
    libnl-genl-3-dev
    # the parsers' fuzz targets: clang with libFuzzer and the sanitizers
    clang libclang-rt-14-dev
    # the private session bus of the D-Bus tests
    dbus-daemon
    # benchmarks
    libbenchmark-dev
    # the validators of the desktop entry, the software centres' description, the icons and the
    # manual page
    desktop-file-utils appstream librsvg2-bin man-db groff-base
    # the Debian package: its dependencies computed from the libraries, and its check
    dpkg-dev lintian
    # the Wi-Fi test VM: emulator, simulated radios' access points and tools, initramfs packing
    qemu-system-x86 hostapd iw busybox-static wireless-regdb cpio
    # the Wi-Fi test VM's station, which joins one of its access points
    wpasupplicant
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
        || missing+=("$package")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    log=$(mktemp)
    if ! { "${sudo[@]}" apt-get update -qq \
            && DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq \
                --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}"; } >"$log" 2>&1; then
        cat "$log" >&2
        exit 1
    fi
    rm -f "$log"
fi

if [ "$mode" = package ]; then
    # Debian's hardening flags, as its own packages are built with.
    export DEB_BUILD_MAINT_OPTIONS=hardening=+all
    configure=(-DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
        -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)")
fi

# Paths relative to the checkout, so a clone elsewhere (CI's) reuses the compiler cache.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" --preset "$preset" -B "$build" "${configure[@]}" >/dev/null
fi
cmake --build "$build" -- --quiet
if [ "$mode" = test ]; then
    # The same tree with clang, built and not run: it keeps the code free of one compiler's
    # leniencies.
    clang_build=${LINKPACE_CLANG_BUILD_DIR:-$root/build-clang}
    if [ ! -f "$clang_build/build.ninja" ]; then
        cmake -S "$root" --preset clang -B "$clang_build" >/dev/null
    fi
    cmake --build "$clang_build" -- --quiet
fi

case "$mode" in
run)
    exec "$build/linkpace"
    ;;
test | sanitize)
    # The sanitizer's preset leaves out the fuzz tests, which build their own sanitized targets
    # with clang, and the Wi-Fi VM test, which boots a virtual machine.
    cd "$root"
    exec ctest --preset "$preset" --test-dir "$build" --parallel "$(nproc)"
    ;;
package)
    rm -rf "$build/cpack"
    cpack --config "$build/CPackConfig.cmake" -B "$build/cpack" >/dev/null
    mkdir -p "$root/dist"
    for deb in "$build"/cpack/*.deb; do
        mv "$deb" "$root/dist/"
        lintian --fail-on error "$root/dist/$(basename "$deb")"
        echo "$root/dist/$(basename "$deb")"
    done
    ;;
esac
