#!/usr/bin/env bash
# The desktop ties a window to its menu entry by the window's class: the entry's StartupWMClass
# must be the class the program's windows carry on a real X server.
set -euo pipefail
program="$1" desktop_file="$2"
for tool in xvfb-run xprop xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
expected=$(sed -n 's/^StartupWMClass=//p' "$desktop_file")
[ -n "$expected" ] || { echo "FAIL: $desktop_file has no StartupWMClass"; exit 1; }
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp "$program" "$folder/"
export QT_QPA_PLATFORM=xcb
export program_copy="$folder/$(basename "$program")"
classes=$(xvfb-run -a bash -c '
  "$program_copy" & pid=$!
  for _ in $(seq 100); do
    window=$(xdotool search --pid "$pid" --name "^ZIREDEVEV\.EXE:" 2>/dev/null | tail -1) && [ -n "$window" ] && break
    sleep 0.1
  done
  xprop -id "$window" WM_CLASS
  kill "$pid"')
echo "$classes"
case "$classes" in
  *"\"$expected\""*) echo "PASS: the window's class names $expected" ;;
  *) echo "FAIL: the window's class is not $expected"; exit 1 ;;
esac
