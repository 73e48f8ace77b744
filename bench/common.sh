# Shared by the benchmark scripts: where the programs are, and how a run is measured.
set -euo pipefail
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

# best SECONDS-VAR KIB-VAR INPUT COMMAND...: the shortest wall-clock time of seven runs reading
# INPUT, and the peak memory of one more run.
best() {
  local -n seconds=$1 kib=$2
  local input=$3
  shift 3
  seconds=999999
  for _ in 1 2 3 4 5 6 7; do
    local start=$EPOCHREALTIME
    "$@" <"$input" >/dev/null 2>"$work/err"
    local end=$EPOCHREALTIME
    seconds=$(awk -v s="$start" -v e="$end" -v b="$seconds" 'BEGIN { t = e - s; printf "%.4f", (t < b ? t : b) }')
  done
  /usr/bin/time -f '%M' -o "$work/time" "$@" <"$input" >/dev/null 2>"$work/err"
  kib=$(cat "$work/time")
}

# ratio A B: A / B with three decimals.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", (b > 0 ? a / b : 0) }'; }
