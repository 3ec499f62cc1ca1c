#!/usr/bin/env bash
# Start-up against the floor: the desktop program, the bare window and the bare window drawing
# the worksheet's texts, in alternating rounds under one Xvfb, each timed from its start to its
# first painted window (first_paint_timer). Prints each one's median and its ratio to the bare
# window. Run it on an otherwise quiet machine.
#   bench/startup_vs_bare.sh [BUILD_FOLDER [ROUNDS]]   (default: build, 31)
set -euo pipefail
build="$(realpath "${1:-build}")"
rounds="${2:-31}"
timer="$build/bench/first_paint_timer"
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
work="$(mktemp -d)"
trap 'kill "$server"; rm -rf "$work"' EXIT
sleep 1
export DISPLAY="$display" XDG_RUNTIME_DIR="$work"
unset QT_QPA_PLATFORM
# A copy of the program in a folder of its own, so that it reads no data file of a build folder.
cp "$build/programs/ziredevev/ziredevev" "$build/programs/ziredevev/ziredevev-results.so" "$work/"
names=(ziredevev bare_window "bare_window --worksheet-texts")
commands=("$work/ziredevev" "$build/bench/bare_window" "$build/bench/bare_window --worksheet-texts")
declare -a times
for _ in $(seq "$rounds"); do
  for i in "${!commands[@]}"; do
    times[i]+="$($timer ${commands[i]} 2>/dev/null) "
  done
done
median() { printf '%s\n' $1 | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
floor="$(median "${times[1]}")"
for i in "${!commands[@]}"; do
  m="$(median "${times[i]}")"
  printf '%-32s median %6.1f ms  %.3f x the bare window\n' "${names[i]}" "$m" "$(awk -v a="$m" -v b="$floor" 'BEGIN { print a / b }')"
done
