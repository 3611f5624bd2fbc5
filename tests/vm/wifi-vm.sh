#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Boots a stock Debian kernel under qemu (software emulation: no KVM, no Wi-Fi hardware and no
# root needed) with mac80211_hwsim radios, brings up the hostapd access points of tests/vm/init on
# all radios but the first and scans from the first. What the VM saw lands in OUT_DIR/share: iw's
# scan (iw-scan.txt), and when WIFI_PROBE is given wifi-probe's reports before and after joining
# an access point (wifi-probe.json, wifi-probe-joined.json); beside them the programs' logs, and
# the console in OUT_DIR.
#   wifi-vm.sh CACHE_DIR OUT_DIR [WIFI_PROBE]
# CACHE_DIR keeps the unpacked kernel and the initramfs base between runs, one folder per kernel.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cache=$1
out=$2
probe=${3:+$(realpath "$3")} # the VM sees the host's paths, not its working folder

# The kernel the linux-image-amd64 meta package currently points at: fetched from the archive and
# unpacked, never installed.
kernel_package=$(apt-cache depends linux-image-amd64 \
    | sed -n 's/^ *Depends: \(linux-image-[0-9][^ ]*\)$/\1/p' | head -n1)
if [ -z "$kernel_package" ]; then
    echo "wifi-vm: no linux-image-amd64 in the package lists (run apt-get update)" >&2
    exit 1
fi
kernel=$cache/$kernel_package

# The modules the VM loads, each after the modules it depends on: the simulated radios, the
# ciphers protected networks install keys for, and virtio-9p for the host's root.
wanted_modules=(mac80211_hwsim ctr ccm cmac gcm ghash_generic virtio_pci 9pnet_virtio 9p)

prepare_kernel() {
    local work=$tmp/prepare
    mkdir "$work"
    (cd "$work" && apt-get download -q "$kernel_package" >/dev/null 2>&1) || {
        echo "wifi-vm: could not download $kernel_package" >&2
        return 1
    }
    dpkg-deb -x "$work"/"$kernel_package"_*.deb "$work/root"
    local version=${kernel_package#linux-image-}
    local tree=$work/root/lib/modules/$version
    local stage=$work/stage
    mkdir -p "$stage/bin" "$stage/lib/modules" "$stage/lib/firmware"
    cp /bin/busybox "$stage/bin/busybox"
    # The regulatory database cfg80211 reads when a country is set; 5 GHz access points need one.
    cp -L /lib/firmware/regulatory.db /lib/firmware/regulatory.db.p7s "$stage/lib/firmware/"

    declare -A module_path=() added=()
    local file name
    while IFS= read -r file; do
        name=${file##*/}
        name=${name%.ko}
        module_path[${name//-/_}]=$file
    done < <(find "$tree/kernel" -name '*.ko')
    add_module() {
        local name=${1//-/_}
        [ -z "${added[$name]:-}" ] || return 0
        added[$name]=1
        local path=${module_path[$name]:-}
        if [ -z "$path" ]; then
            # built into this kernel: nothing to load
            grep -q "/${name//_/[-_]}\.ko\$" "$tree/modules.builtin" && return 0
            echo "wifi-vm: module $name is missing from $kernel_package" >&2
            return 1
        fi
        local dependency
        for dependency in $(tr '\0' '\n' <"$path" | sed -n 's/^depends=//p' | tr ',' ' '); do
            add_module "$dependency"
        done
        cp "$path" "$stage/lib/modules/"
        basename "$path" >>"$stage/lib/modules/load-order"
    }
    for name in "${wanted_modules[@]}"; do
        add_module "$name"
    done
    (cd "$stage" && find . | cpio -o -H newc -R 0:0 --quiet) >"$work/base.cpio"

    # Assembled beside the cache and moved in whole, so an interrupted run leaves no half kernel.
    local ready
    ready=$(mktemp -d "$cache/.prepare.XXXXXX")
    mv "$work/base.cpio" "$ready/"
    mv "$work/root/boot/vmlinuz-$version" "$ready/vmlinuz"
    rm -rf "$kernel"
    mv "$ready" "$kernel"
}

mkdir -p "$cache"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
if [ ! -f "$kernel/vmlinuz" ]; then
    prepare_kernel
fi

rm -rf "$out"
mkdir -p "$out/share"
# The part of the initramfs that changes with the checkout: /init and where things are on the host.
run=$tmp/run
mkdir "$run"
cp "$here/init" "$run/init"
chmod 755 "$run/init"
{
    printf 'vm_dir=%q\n' "$here"
    printf 'wifi_probe=%q\n' "$probe"
} >"$run/settings"
(cd "$run" && printf '%s\n' . init settings | cpio -o -H newc -R 0:0 --quiet) >"$run/run.cpio"
cat "$kernel/base.cpio" "$run/run.cpio" >"$out/initramfs.cpio"

# The host's root, read-only, so that hostapd, iw and the freshly built wifi-probe run in the VM
# as they are; a writable share for what the VM reports.
status=0
timeout 300 qemu-system-x86_64 -accel tcg -m 512 -smp 1 -nographic -no-reboot -nic none \
    -kernel "$kernel/vmlinuz" -initrd "$out/initramfs.cpio" \
    -append "console=ttyS0 quiet panic=-1 rdinit=/init" \
    -virtfs local,path=/,mount_tag=hostroot,security_model=none,readonly=on,multidevs=remap \
    -virtfs "local,path=$out/share,mount_tag=out,security_model=none" \
    </dev/null >"$out/console.log" 2>&1 || status=$?
rm -f "$out/initramfs.cpio"
if [ "$status" -ne 0 ] || [ ! -f "$out/share/done" ]; then
    echo "wifi-vm: the VM did not finish (qemu status $status); its console:" >&2
    tail -n 60 "$out/console.log" >&2
    exit 1
fi
