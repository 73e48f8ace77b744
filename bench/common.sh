# shellcheck shell=bash disable=SC2034  # compare sets its callers' variables through namerefs
# Shared by the benchmark scripts: where the programs are, and how a run is measured.
set -euo pipefail
# Figures written and read with a point, whatever the user's locale.
export LC_ALL=C
top=$(cd "$(dirname "$0")/.." && pwd)
bin=${BIN:-$top/build/release/bin}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ ! -x /usr/bin/time ]; then
  echo "bench: GNU time is needed (apt-get install time)" >&2
  exit 1
fi
if [ ! -d "$bin" ]; then
  echo "bench: no programs in $bin; build them first: cmake --workflow --preset programmes" >&2
  exit 1
fi

# wall INPUT COMMAND...: the wall-clock seconds of one run reading INPUT, output discarded.
wall() {
  local input=$1
  shift
  local start=$EPOCHREALTIME
  "$@" <"$input" >/dev/null 2>"$work/err"
  awk -v s="$start" -v e="$EPOCHREALTIME" 'BEGIN { printf "%.4f\n", e - s }'
}

# median: the median of the numbers on standard input.
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

# compare A-VAR B-VAR INPUT 'COMMAND A' 'COMMAND B': the median wall-clock time of nine runs
# of each command, run in turn (A, B, A, B, ...) so that a slower moment of the machine weighs
# on both alike.
compare() {
  local -n a_s=$1 b_s=$2
  local input=$3 a=$4 b=$5
  : >"$work/a"
  : >"$work/b"
  for _ in 1 2 3 4 5 6 7 8 9; do
    wall "$input" sh -c "$a" >>"$work/a"
    wall "$input" sh -c "$b" >>"$work/b"
  done
  a_s=$(median <"$work/a")
  b_s=$(median <"$work/b")
}

# peak INPUT COMMAND...: the peak resident memory of one run, in MiB.
peak() {
  local input=$1
  shift
  /usr/bin/time -f '%M' -o "$work/time" "$@" <"$input" >/dev/null 2>"$work/err"
  awk '{ printf "%.1f", $1 / 1024 }' "$work/time"
}

# ratio A B: A / B with three decimals.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", (b > 0 ? a / b : 0) }'; }

# within VALUE GOAL: true when VALUE <= GOAL.
within() { awk -v v="$1" -v g="$2" 'BEGIN { exit !(v <= g) }'; }

# instructions INPUT COMMAND...: the instructions that one run reading INPUT executes, from start
# to end, counted by callgrind: the same count however busy the machine is.
instructions() {
  local input=$1
  shift
  valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" "$@" <"$input" >/dev/null 2>"$work/callgrind.err"
  awk '/^summary:/ { print $2 }' "$work/callgrind.out"
}
