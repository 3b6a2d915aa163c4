#!/usr/bin/env bash
# Times whole processes on the same pictures: tessil-convert against netpbm's
# ilbmtoppm (decoding ILBM) and ppmtoilbm (encoding ILBM), and prints the
# throughput of each in megapixels a second and Tessil's ratio to netpbm.
#
# usage: compare_netpbm.sh [tessil-convert] [runs]
#   tessil-convert  the tool to time (default: build/tools/tessil-convert)
#   runs            runs per measurement; the best is kept (default 5)
# The pictures live in TESSIL_BENCH_DIR, else /dev/shm, else the temporary directory.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
convert=${1:-$root/build/tools/tessil-convert}
runs=${2:-5}

for tool in "$convert" ppmtoilbm ilbmtoppm ppmpat pnmquant; do
    command -v "$tool" > /dev/null || { echo "compare_netpbm.sh: $tool not found" >&2; exit 1; }
done

base=${TESSIL_BENCH_DIR:-/dev/shm}
[ -d "$base" ] && [ -w "$base" ] || base=${TMPDIR:-/tmp}
work=$(mktemp -d "$base/tessil-netpbm-XXXXXX")
trap 'rm -rf "$work"' EXIT

# Best wall time in seconds of `runs` runs of the command.
best_time() {
    local best="" t0 t1 t
    for ((i = 0; i < runs; i++)); do
        t0=$EPOCHREALTIME
        "$@"
        t1=$EPOCHREALTIME
        t=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.6f", b - a }')
        if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
    done
    echo "$best"
}

netpbm_decode() { ilbmtoppm -quiet "$1" > "$work/out.ppm"; }
tessil_decode() { "$convert" -b 8 "$1" "$work/out.raw"; }
netpbm_encode() { ppmtoilbm -quiet -maxplanes 8 -fixplanes 8 "$@" > "$work/out.pic"; }
tessil_encode() { "$convert" -f raw -s "$1" -b 8 "$2" "$work/out.pic"; }

row() { # label, pixels, netpbm seconds, tessil seconds
    awk -v label="$1" -v px="$2" -v n="$3" -v t="$4" 'BEGIN {
        mn = px / n / 1e6; mt = px / t / 1e6
        printf "%-48s %10.1f %10.1f %8.2fx\n", label, mn, mt, mt / mn }'
}

printf "%-48s %10s %10s %9s\n" "" "netpbm" "tessil" "ratio"
printf "%-48s %10s %10s %9s\n" "(best of $runs runs, megapixels a second)" "MP/s" "MP/s" ""
for size in 1024x768 4096x4096; do
    w=${size%x*}
    h=${size#*x}
    px=$((w * h))
    dir="$work/$size"
    mkdir -p "$dir"
    # A 256-colour picture; netpbm's ILBM of it (ByteRun1), Tessil's (plain) and a raw copy.
    ppmpat -quiet -camo "$w" "$h" | pnmquant -quiet 256 > "$dir/pic.ppm"
    ppmtoilbm -quiet -maxplanes 8 -fixplanes 8 "$dir/pic.ppm" > "$dir/netpbm.pic"
    "$convert" "$dir/netpbm.pic" "$dir/tessil.pic"
    "$convert" -b 8 "$dir/netpbm.pic" "$dir/pic.raw"

    row "$size decode ByteRun1 ILBM (ppm / raw out)" $px \
        "$(best_time netpbm_decode "$dir/netpbm.pic")" "$(best_time tessil_decode "$dir/netpbm.pic")"
    row "$size decode plain ILBM (ppm / raw out)" $px \
        "$(best_time netpbm_decode "$dir/tessil.pic")" "$(best_time tessil_decode "$dir/tessil.pic")"
    row "$size encode ILBM, netpbm ByteRun1" $px \
        "$(best_time netpbm_encode "$dir/pic.ppm")" "$(best_time tessil_encode "$size" "$dir/pic.raw")"
    row "$size encode ILBM, netpbm plain" $px \
        "$(best_time netpbm_encode -nocompress "$dir/pic.ppm")" \
        "$(best_time tessil_encode "$size" "$dir/pic.raw")"
done
