#!/usr/bin/env bash
# Sets up the print queues the printing tests use: zalk-test accepts jobs (they go to
# /dev/null), zalk-refusing rejects them. Starts the print service when it is not running.
# Without root the queues cannot be made; the tests that need them then skip and say why.
set -euo pipefail

if [ "$(id -u)" -ne 0 ]; then
  echo "test_printers: not root, so no test print queues; the tests that need them will skip"
  exit 0
fi
command -v cupsd >/dev/null || { echo "test_printers: cupsd missing (scripts/setup.sh installs cups)"; exit 1; }

if ! lpstat -r 2>/dev/null | grep -q 'is running'; then
  mkdir -p /run/cups
  cupsd
  for _ in $(seq 50); do
    lpstat -r 2>/dev/null | grep -q 'is running' && break
    sleep 0.2
  done
fi
lpstat -r | grep -q 'is running' || { echo "test_printers: the print service did not start"; exit 1; }

lpadmin -p zalk-test -E -v file:///dev/null
lpadmin -p zalk-refusing -E -v file:///dev/null
cupsreject zalk-refusing
echo "test_printers: queues zalk-test (accepting) and zalk-refusing (rejecting) are ready"
