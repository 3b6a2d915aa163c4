#!/usr/bin/env bash
# Times whole processes converting the same pictures: tessil-convert against netpbm and
# ImageMagick, for GIF, PCX, Targa and PGM, decoding and encoding, and reducing a true-colour
# picture to 256 colours on the way to GIF. Prints each tool's median wall time (hyperfine),
# its throughput and Tessil's ratio to the fastest peer (above 1: Tessil is faster).
#
# usage: compare_tools.sh [tessil-convert] [runs] [sizes...]
#   tessil-convert  the tool to time (default: build/tools/tessil-convert)
#   runs            runs per command after one warm-up (default 10)
#   sizes           WIDTHxHEIGHT pictures (default 1024x768 4096x4096)
# The pictures live in TESSIL_BENCH_DIR, else /dev/shm, else the temporary directory.
#
# Decoding: every tool reads the same file (the one Tessil wrote) and writes its plainest
# output: Tessil a raw picture, netpbm and ImageMagick a PNM file. Encoding: every tool reads
# the same 256-colour picture in its plainest form (Tessil raw, the peers PPM) and writes the
# format as an 8-bit mapped file (PGM as a greymap).
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
convert_tool=${1:-$root/build/tools/tessil-convert}
all_runs=${2:-10}
runs=$all_runs
shift $(($# < 2 ? $# : 2))
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1024x768 4096x4096)

for tool in "$convert_tool" hyperfine python3 convert ppmpat pnmquant giftopnm pcxtoppm \
    tgatoppm pamtopnm ppmtogif ppmtopcx ppmtotga ppmtopgm; do
    command -v "$tool" > /dev/null || { echo "compare_tools.sh: $tool not found" >&2; exit 1; }
done
tessil=$(realpath "$convert_tool")

base=${TESSIL_BENCH_DIR:-/dev/shm}
[ -d "$base" ] && [ -w "$base" ] || base=${TMPDIR:-/tmp}
work=$(mktemp -d "$base/tessil-tools-XXXXXX")
trap 'rm -rf "$work"' EXIT

# Median seconds of each command, one line each, in the order given.
medians() {
    # hyperfine's advice on short or noisy runs is shown only when a command fails.
    hyperfine --style none --warmup 1 --runs "$runs" --export-json "$work/times.json" "$@" \
        > /dev/null 2> "$work/hyperfine.err" || { cat "$work/hyperfine.err" >&2; return 1; }
    python3 -c 'import json, sys
for r in json.load(open(sys.argv[1]))["results"]: print(r["median"])' "$work/times.json"
}

# label, pixels, then the commands for netpbm, ImageMagick and Tessil.
row() {
    local label=$1 px=$2
    shift 2
    local t
    t=($(medians "$@")) || exit 1
    awk -v label="$label" -v px="$px" -v n="${t[0]}" -v m="${t[1]}" -v s="${t[2]}" 'BEGIN {
        best = n < m ? n : m
        printf "%-38s %9.1f %9.1f %9.1f %9.1f %9.1f %9.1f %7.2fx\n", label,
            1000 * n, 1000 * m, 1000 * s, px / n / 1e6, px / m / 1e6, px / s / 1e6, best / s }'
}

printf "%-38s %29s %29s %8s\n" "" "median ms" "megapixels a second" "tessil"
printf "%-38s %9s %9s %9s %9s %9s %9s %8s\n" "(hyperfine, $runs runs)" netpbm magick tessil \
    netpbm magick tessil "vs best"
for size in "${sizes[@]}"; do
    w=${size%x*}
    h=${size#*x}
    px=$((w * h))
    d="$work/$size"
    mkdir -p "$d"
    # A smooth picture of about 250 colours, the same picture as raw bytes, and Tessil's files.
    ppmpat -quiet -poles "$w" "$h" | pnmquant -quiet -nofloyd 256 > "$d/pic.ppm"
    "$tessil" "$d/pic.ppm" "$d/pic.gif"
    "$tessil" -b 8 "$d/pic.gif" "$d/pic.raw"
    for f in pcx tga pgm; do "$tessil" "$d/pic.gif" "$d/pic.$f"; done

    raw="-f raw -s $size -b 8 $d/pic.raw"
    row "$size decode GIF" $px "giftopnm $d/pic.gif > $d/n.ppm" \
        "convert $d/pic.gif $d/m.ppm" "$tessil -b 8 $d/pic.gif $d/t.raw"
    row "$size decode PCX" $px "pcxtoppm $d/pic.pcx > $d/n.ppm" \
        "convert $d/pic.pcx $d/m.ppm" "$tessil -b 8 $d/pic.pcx $d/t.raw"
    row "$size decode Targa" $px "tgatoppm $d/pic.tga > $d/n.ppm" \
        "convert $d/pic.tga $d/m.ppm" "$tessil -f tga -b 8 $d/pic.tga $d/t.raw"
    row "$size decode PGM" $px "pamtopnm $d/pic.pgm > $d/n.pgm" \
        "convert $d/pic.pgm $d/m.pgm" "$tessil -b 8 $d/pic.pgm $d/t.raw"
    row "$size encode GIF" $px "ppmtogif $d/pic.ppm > $d/n.gif 2> /dev/null" \
        "convert $d/pic.ppm $d/m.gif" "$tessil $raw $d/t.gif"
    row "$size encode PCX" $px "ppmtopcx -8bit $d/pic.ppm > $d/n.pcx 2> /dev/null" \
        "convert $d/pic.ppm -type Palette $d/m.pcx" "$tessil $raw $d/t.pcx"
    row "$size encode Targa" $px "ppmtotga -cmap $d/pic.ppm > $d/n.tga 2> /dev/null" \
        "convert $d/pic.ppm -type Palette $d/m.tga" "$tessil $raw $d/t.tga"
    row "$size encode PGM" $px "ppmtopgm $d/pic.ppm > $d/n.pgm" \
        "convert $d/pic.ppm -colorspace Gray $d/m.pgm" "$tessil $raw $d/t.pgm"

    # Reducing a true-colour photo-like picture to 256 colours. netpbm's pnmquant needs seconds
    # a megapixel: only the smaller pictures, in at most 3 runs.
    [ $px -le $((2 << 20)) ] || continue
    convert -seed 7 -size "$size" plasma:fractal "$d/photo.ppm"
    runs=$((all_runs < 3 ? all_runs : 3))
    row "$size true colour to GIF ($runs runs)" $px \
        "pnmquant -quiet -nofloyd 256 $d/photo.ppm | ppmtogif > $d/n.gif 2> /dev/null" \
        "convert $d/photo.ppm -colors 256 +dither $d/m.gif" "$tessil $d/photo.ppm $d/t.gif"
    runs=$all_runs
done
