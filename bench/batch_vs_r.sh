#!/usr/bin/env bash
# Times whole processes side by side on one machine: zalk-score --csv against R with data.table
# (fread, pnorm/pt, fwrite) and base R doing the same figures, and against the I/O floor (the
# input read and an output of the same size written, no work). Files of 1,000,000 and
# 10,000,000 generated rows; each tool run RUNS times (default 5) in turn; medians of wall time
# and peak memory. R runs only where Rscript and r-cran-data.table are installed.
#   bench/batch_vs_r.sh [BUILD_FOLDER] [RUNS] [ROWS...]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../build}" && pwd)"
runs="${2:-5}"
shift 2 2>/dev/null || shift $#
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000000 10000000)
zalk="$build/programs/zalk-score/zalk-score"
floor="$build/bench/io_floor"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

have_r=no
if command -v Rscript >/dev/null && Rscript -e 'suppressMessages(library(data.table))' >/dev/null 2>&1; then
  have_r=yes
else
  echo "R or r-cran-data.table is not installed: R is left out (apt-get install r-base-core r-cran-data.table)"
fi

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

for rows in "${sizes[@]}"; do
  input="$work/in-$rows.csv"
  awk -v n="$rows" 'BEGIN { srand(2026); print "case,retrospective,prospective,site";
    for (i = 1; i <= n; i++) printf "%d,%d,%d,\"clinic %d, ward\"\n", i, 8 + int(rand() * 33), 8 + int(rand() * 33), i % 17 }' > "$input"
  "$zalk" --csv "$input" --output "$work/zalk.csv" --quiet 2>/dev/null || true
  bytes="$(stat -c %s "$work/zalk.csv")"
  tools=(zalk-score io-floor)
  [ "$have_r" = yes ] && tools+=(data.table base-R)
  for tool in "${tools[@]}"; do : > "$work/$tool.times"; done
  for ((run = 1; run <= runs; run++)); do
    for tool in "${tools[@]}"; do
      case "$tool" in
        zalk-score) command=("$zalk" --csv "$input" --output "$work/out.csv" --quiet) ;;
        io-floor) command=("$floor" "$input" "$work/out.csv" "$bytes") ;;
        data.table) command=(Rscript "$here/r/score_data_table.R" "$input" "$work/out.csv") ;;
        base-R) command=(Rscript "$here/r/score_base_r.R" "$input" "$work/out.csv") ;;
      esac
      /usr/bin/time -f '%e %M' -o "$work/time" "${command[@]}" >/dev/null 2>&1 || true
      cat "$work/time" >> "$work/$tool.times"
      rm -f "$work/out.csv"
    done
  done
  zalk_time="$(cut -d' ' -f1 "$work/zalk-score.times" | median)"
  printf '%s rows (%s MB in, %s MB out), medians of %s runs:\n' "$rows" \
    "$(( $(stat -c %s "$input") / 1000000 ))" "$(( bytes / 1000000 ))" "$runs"
  for tool in "${tools[@]}"; do
    seconds="$(cut -d' ' -f1 "$work/$tool.times" | median)"
    memory="$(cut -d' ' -f2 "$work/$tool.times" | median)"
    ratio="$(awk -v a="$seconds" -v b="$zalk_time" 'BEGIN { printf "%.2f", a / b }')"
    printf '  %-10s %7.2f s  %8d KB peak  %6s x zalk-score\n' "$tool" "$seconds" "$memory" "$ratio"
  done
done
