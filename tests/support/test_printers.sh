#!/usr/bin/env bash
# Sets up the print queues the printing tests use: zalk-test accepts jobs (they go to
# /dev/null), zalk-pdf keeps the last job as it came, zalk-refusing rejects them. Starts the print service when it is not running.
# Where the queues cannot be made (no root, no print service), this says why and the tests that
# need them skip, naming this script.
set -uo pipefail

skip() { echo "test_printers: $1; the tests that need the test queues will skip"; exit 0; }

[ "$(id -u)" -eq 0 ] || skip "not root, so no test print queues"
command -v cupsd >/dev/null || skip "cupsd missing (scripts/setup.sh installs cups)"

# Starts the print service and waits until it answers.
start_print_service() {
  mkdir -p /run/cups
  cupsd || return 1
  for _ in $(seq 50); do
    lpstat -r 2>/dev/null | grep -q 'is running' && return 0
    sleep 0.2
  done
  return 1
}

lpstat -r 2>/dev/null | grep -q 'is running' || start_print_service || skip "the print service did not start"

# A queue that writes each job's PDF, as it came, into a file the tests read: the print service
# allows file devices only when told to.
if ! grep -q '^FileDevice Yes' /etc/cups/cups-files.conf 2>/dev/null; then
  echo 'FileDevice Yes' >> /etc/cups/cups-files.conf
  kill "$(pgrep -x cupsd)" 2>/dev/null
  for _ in $(seq 50); do pgrep -x cupsd >/dev/null || break; sleep 0.1; done
  start_print_service || skip "the print service did not start again"
fi
mkdir -p /var/spool/zalk-printed && chmod 1777 /var/spool/zalk-printed

lpadmin -p zalk-test -E -v file:///dev/null || skip "cannot make the queue zalk-test"
lpadmin -p zalk-pdf -E -v file:///var/spool/zalk-printed/job.pdf \
  -P "$(dirname "$0")/zalk-pdf.ppd" 2>/dev/null || skip "cannot make the queue zalk-pdf"
lpadmin -p zalk-refusing -E -v file:///dev/null || skip "cannot make the queue zalk-refusing"
cupsreject zalk-refusing || skip "cannot make zalk-refusing reject jobs"
echo "test_printers: queues zalk-test (accepting), zalk-pdf (writing /var/spool/zalk-printed/job.pdf) and zalk-refusing (rejecting) are ready"
