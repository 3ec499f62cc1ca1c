#!/usr/bin/env bash
# Sets up the print queues the printing tests use: zalk-test accepts jobs (they go to
# /dev/null), zalk-refusing rejects them. Starts the print service when it is not running.
# Where the queues cannot be made (no root, no print service), this says why and the tests that
# need them skip, naming this script.
set -uo pipefail

skip() { echo "test_printers: $1; the tests that need the test queues will skip"; exit 0; }

[ "$(id -u)" -eq 0 ] || skip "not root, so no test print queues"
command -v cupsd >/dev/null || skip "cupsd missing (scripts/setup.sh installs cups)"

if ! lpstat -r 2>/dev/null | grep -q 'is running'; then
  mkdir -p /run/cups
  cupsd || skip "the print service did not start"
  for _ in $(seq 50); do
    lpstat -r 2>/dev/null | grep -q 'is running' && break
    sleep 0.2
  done
fi
lpstat -r 2>/dev/null | grep -q 'is running' || skip "the print service is not answering"

lpadmin -p zalk-test -E -v file:///dev/null || skip "cannot make the queue zalk-test"
lpadmin -p zalk-refusing -E -v file:///dev/null || skip "cannot make the queue zalk-refusing"
cupsreject zalk-refusing || skip "cannot make zalk-refusing reject jobs"
echo "test_printers: queues zalk-test (accepting) and zalk-refusing (rejecting) are ready"
