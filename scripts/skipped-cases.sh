#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints one line that counts the test cases a ctest run skipped, by reason, from its log (the
# QtTest lines "SKIP   : tst_Class::case(row) reason"); nothing when none skipped. ctest counts
# whole tests, so a run that skipped cases still says "100% tests passed".
#   scripts/skipped-cases.sh BUILD/Testing/Temporary/LastTest.log
set -euo pipefail

log=$1
[ -f "$log" ] || exit 0
awk -v file="$log" '
    function cases(n) { return n == 1 ? "1 test case" : n " test cases" }
    function need(n, what) { return n " " (n == 1 ? "needs" : "need") " " what }
    /^SKIP   : / {
        total++
        if ($0 ~ /ICMP/) icmp++
        else if ($0 ~ /needs (root|CAP_)/) root++
        else other++
    }
    END {
        if (!total) exit
        line = cases(total) " skipped:"
        sep = " "
        if (root) { line = line sep need(root, "root"); sep = ", " }
        if (icmp) { line = line sep need(icmp, "ICMP sockets (net.ipv4.ping_group_range)"); sep = ", " }
        if (other) line = line sep other " for other reasons (" file ")"
        if (root || icmp) line = line "; the full suite needs root"
        print line
    }' "$log"
