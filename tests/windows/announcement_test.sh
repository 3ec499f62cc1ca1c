#!/usr/bin/env bash
# Runs announcement_test as a screen reader's user runs the program: on an X server, with the
# session's accessibility bus started (Qt's bridge joins a bus that is running; it does not
# start one), so that Qt sends its accessibility events.
set -euo pipefail
test_program="$1"
for tool in xvfb-run dbus-run-session dbus-send; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "SKIP: at-spi2-core is not installed"; exit 77; }
export test_program QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LC_ALL=C
exec xvfb-run -a dbus-run-session -- bash -c '
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null
  exec "$test_program"'
