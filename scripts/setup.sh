#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up a Debian 12 machine for Linkpace, builds it, then starts it or runs every test.
#   scripts/setup.sh run        install what building and running need, build the program (not the
#                               tests), start it
#   scripts/setup.sh test       install the test tools too, build everything (with GCC, and with
#                               clang into a folder of its own), run the whole suite
#   scripts/setup.sh sanitize   the same as test, built with ASan and UBSan in a folder of its own
#   scripts/setup.sh package    a Release build without tests in a folder of its own, packed into
#                               dist/linkpace_<version>_<arch>.deb and checked with lintian
#   scripts/setup.sh dev        install the test tools and those of the benchmarks and the
#                               screenshots too, build everything
# LINKPACE_BUILD_DIR, LINKPACE_CLANG_BUILD_DIR, LINKPACE_SANITIZE_BUILD_DIR and
# LINKPACE_PACKAGE_BUILD_DIR move the build folders; CTEST_PARALLEL_LEVEL sets how many tests run at once (all cores by default).
# Idempotent: packages already there are not touched and an up-to-date build does nothing.
# No service that a package brings is started, and none is left enabled (see install_missing).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
mode=${1:-run}

# What building the program and running it need.
build_packages=(
    build-essential cmake ninja-build pkg-config ccache
    qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite
    qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-qpa-plugins libgl-dev
    # the IEEE registry the scanner's vendor list is made from
    ieee-data
    # Wi-Fi: nl80211 through libnl
    libnl-3-dev libnl-genl-3-dev
)
# What the test suite needs besides.
test_packages=(
    # the format check (pinned: another version lays some lines out otherwise)
    clang-format-14
    # the smoke test's X server and window lister
    xvfb x11-utils
    # the fonts a desktop has, so that tests measure text as users see it
    fonts-noto-core fonts-noto-mono fonts-dejavu-core
    # the OCR that reads the tray icon
    tesseract-ocr
    # the network namespaces of the route, reachability and speed-test tests
    iproute2
    # the private session bus of the D-Bus tests
    dbus-daemon
    # the parsers' fuzz targets: clang with libFuzzer and the sanitizers
    clang libclang-rt-14-dev
    # the benchmarks, built with the tests so that they keep building
    libbenchmark-dev
    # the validators of the desktop entry, the software centres' description, the icons (drawn
    # from the SVG and compared) and the manual page
    desktop-file-utils appstream librsvg2-bin imagemagick man-db groff-base
    # the Wi-Fi test VM: emulator, simulated radios' access points and tools, initramfs packing,
    # and the station that joins one of its access points (run inside the VM only)
    qemu-system-x86 hostapd iw busybox-static wireless-regdb cpio wpasupplicant
)
# The Debian package: its dependencies computed from the libraries, and its check.
package_packages=(dpkg-dev lintian)
# The benchmarks' servers and yardsticks (bench/speedtest.sh starts its own nginx), and the
# desktop of the screenshots and the idle benchmark: window manager, tray hosts (Xfce's panel shows
# a StatusNotifierItem without its label), pointer and clicks, and the platform theme of desktops
# without their own (ImageMagick, which grabs the screen, comes with the test tools).
dev_packages=(
    nginx-light curl speedtest-cli
    openbox trayer xfce4-panel xdotool qt6ct
)

# The builds are the presets of CMakePresets.json (dev, sanitize, release), here in folders that
# the variables above may move.
case "$mode" in
run | test | dev)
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
    echo "usage: $0 run|test|sanitize|package|dev" >&2
    exit 2
    ;;
esac
packages=("${build_packages[@]}")
case "$mode" in
test | sanitize) packages+=("${test_packages[@]}") ;;
package) packages+=("${package_packages[@]}") ;;
dev) packages+=("${test_packages[@]}" "${dev_packages[@]}") ;;
esac

sudo=()
policy_made=
installed=

enabled_units() {
    command -v systemctl >/dev/null || return 0
    systemctl list-unit-files --state=enabled --no-legend 2>/dev/null | awk '{ print $1 }' | sort
}

# Installs the packages not yet installed, with apt's progress. Packages such as nginx-light,
# hostapd and wpasupplicant start their service and enable it at boot: a policy-rc.d that refuses
# every start holds them during the install (unless the machine has a policy of its own), and the
# units the install enabled are disabled afterwards. The tests and benchmarks start the servers
# they need themselves, from the binaries (bench/speedtest.sh its nginx, the Wi-Fi VM its hostapd).
install_missing() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$package")
    done
    ((${#missing[@]})) || return 0
    installed=1
    echo "Installing: ${missing[*]}"
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "Installing packages needs root: run as root or install sudo." >&2
            exit 1
        fi
        sudo=(sudo)
    fi
    local before
    before=$(enabled_units)
    if [ ! -e /usr/sbin/policy-rc.d ]; then
        trap 'remove_policy' EXIT
        printf '#!/bin/sh\nexit 101\n' | "${sudo[@]}" tee /usr/sbin/policy-rc.d >/dev/null
        "${sudo[@]}" chmod 755 /usr/sbin/policy-rc.d
        policy_made=1
    fi
    "${sudo[@]}" apt-get update
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
        -o DPkg::Lock::Timeout=600 "${missing[@]}"
    remove_policy
    local enabled=()
    mapfile -t enabled < <(comm -13 <(echo "$before") <(enabled_units) | sed '/^$/d')
    if ((${#enabled[@]})); then
        local now=()
        [ -d /run/systemd/system ] && now=(--now)
        "${sudo[@]}" systemctl disable --quiet "${now[@]}" "${enabled[@]}"
        echo "Disabled what the new packages enabled: ${enabled[*]}"
    fi
}

remove_policy() {
    if [ -n "$policy_made" ]; then
        "${sudo[@]}" rm -f /usr/sbin/policy-rc.d
        policy_made=
    fi
}

install_missing "${packages[@]}"

configure=()
if [ "$mode" = package ]; then
    # Debian's hardening flags, as its own packages are built with.
    export DEB_BUILD_MAINT_OPTIONS=hardening=+all
    configure=(-DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
        -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)")
fi

# Paths relative to the checkout, so a clone elsewhere (CI's) reuses the compiler cache.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" --preset "$preset" -B "$build" "${configure[@]}"
elif [ -n "$installed" ] && [ "$preset" != release ]; then
    # Configured anew, so that a build that `run` configured before the test tools were there finds
    # them: clang for the fuzz targets, Google Benchmark (whose option follows it) for the
    # benchmarks.
    cmake -S "$root" -B "$build" -U LINKPACE_BUILD_BENCHMARKS
fi

case "$mode" in
run)
    # The program and what `cmake --install` takes besides it, nothing of the tests.
    cmake --build "$build" --target linkpace linkpace_manual linkpace_changelog
    exec "$build/linkpace"
    ;;
test | sanitize)
    cmake --build "$build"
    if [ "$mode" = test ]; then
        # The same tree with clang, built and not run: it keeps the code free of one compiler's
        # leniencies.
        clang_build=${LINKPACE_CLANG_BUILD_DIR:-$root/build-clang}
        [ -f "$clang_build/build.ninja" ] || cmake -S "$root" --preset clang -B "$clang_build"
        cmake --build "$clang_build"
    fi
    # The sanitizer's preset leaves out the fuzz tests, which build their own sanitized targets
    # with clang, and the Wi-Fi VM test, which boots a virtual machine.
    cd "$root"
    status=0
    ctest --preset "$preset" --test-dir "$build" --parallel "${CTEST_PARALLEL_LEVEL:-$(nproc)}" \
        || status=$?
    bash "$root/scripts/skipped-cases.sh" "$build/Testing/Temporary/LastTest.log"
    exit "$status"
    ;;
package)
    cmake --build "$build"
    rm -rf "$build/cpack"
    cpack --config "$build/CPackConfig.cmake" -B "$build/cpack" >/dev/null
    mkdir -p "$root/dist"
    for deb in "$build"/cpack/*.deb; do
        mv "$deb" "$root/dist/"
        lintian --fail-on error "$root/dist/$(basename "$deb")"
        echo "$root/dist/$(basename "$deb")"
    done
    ;;
dev)
    cmake --build "$build"
    ;;
esac
