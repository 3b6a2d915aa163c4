#!/usr/bin/env python3
"""Whole-process speed and peak memory of tessil-convert against netpbm and ImageMagick.

For every format that the tools share (GIF, PCX, Targa, PGM, PPM, IFF-ILBM) and both
directions, the commands of all tools run interleaved, round after round, so that a machine
busy with other work slows them alike. Prints each tool's median wall time and median peak
resident memory, Tessil's speed ratio to the fastest peer (above 1: Tessil is faster), and
whether Tessil's peak stays within the picture's bytes plus the file's bytes plus 8 MB.

usage: compare_whole.py [--tool PATH] [--runs N] [--only WORD] [SIZE ...]
  SIZE is WIDTHxHEIGHT (default 1024x768 4096x4096). Pictures are made in TESSIL_BENCH_DIR,
  else /dev/shm, else the temporary directory. Needs netpbm, ImageMagick and /usr/bin/time.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def measure(command, scratch):
    """Wall seconds and peak resident kilobytes of one shell command."""
    report = os.path.join(scratch, "time.txt")
    start = time.perf_counter()
    done = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report, "sh", "-c", command],
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    wall = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit(f"compare_whole.py: failed ({done.returncode}): {command}\n"
                 f"{done.stderr.decode(errors='replace')}")
    with open(report) as f:
        # The peak of `sh -c` is that of the command it runs (sh execs a lone command).
        kb = int(f.read().split()[-1])
    return wall, kb


def shell(command):
    subprocess.run(command, shell=True, check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tool", default=os.path.join(ROOT, "build/tools/tessil-convert"))
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--only", default="", help="only the rows whose label holds this")
    parser.add_argument("sizes", nargs="*", default=["1024x768", "4096x4096"])
    args = parser.parse_args()
    for tool in ["ppmpat", "pnmquant", "giftopnm", "pcxtoppm", "tgatoppm", "pamtopnm",
                 "ilbmtoppm", "ppmtogif", "ppmtopcx", "ppmtotga", "ppmtopgm", "ppmtoilbm",
                 "pnmtopnm", "convert"]:
        if not shutil.which(tool):
            sys.exit(f"compare_whole.py: {tool} not found")
    t = os.path.realpath(args.tool)
    base = os.environ.get("TESSIL_BENCH_DIR") or (
        "/dev/shm" if os.access("/dev/shm", os.W_OK) else tempfile.gettempdir())
    work = tempfile.mkdtemp(prefix="tessil-whole-", dir=base)
    try:
        print(f"{'':34} {'median ms':>26} {'median peak MB':>26} {'tessil':>8} {'bound':>7}")
        print(f"{'(' + str(args.runs) + ' interleaved runs)':34} {'netpbm':>8} {'magick':>8} "
              f"{'tessil':>8} {'netpbm':>8} {'magick':>8} {'tessil':>8} {'vs best':>8} "
              f"{'MB':>7}")
        for size in args.sizes:
            run_size(size, t, work, args)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def run_size(size, t, work, args):
    w, h = (int(v) for v in size.lower().split("x"))
    d = os.path.join(work, size)
    os.makedirs(d)
    pic = os.path.join(d, "pic")
    # A smooth picture of about 250 colours, and each tool's input in its plainest form.
    shell(f"ppmpat -quiet -poles {w} {h} | pnmquant -quiet -nofloyd 256 > {pic}.ppm")
    shell(f"{t} {pic}.ppm {pic}.gif")
    shell(f"{t} -b 8 {pic}.gif {pic}.raw")
    for ext in ["pcx", "tga", "pgm", "ppm", "pic"]:
        shell(f"{t} {pic}.gif {pic}.{ext}")
    raw = f"-f raw -s {size} -b 8 {pic}.raw"
    o = os.path.join(d, "o")
    rows = [
        ("decode GIF", "gif", f"giftopnm {pic}.gif > {o}n.ppm", f"convert {pic}.gif {o}m.ppm",
         f"{t} -b 8 {pic}.gif {o}t.raw"),
        ("decode PCX", "pcx", f"pcxtoppm {pic}.pcx > {o}n.ppm", f"convert {pic}.pcx {o}m.ppm",
         f"{t} -b 8 {pic}.pcx {o}t.raw"),
        ("decode Targa", "tga", f"tgatoppm {pic}.tga > {o}n.ppm", f"convert {pic}.tga {o}m.ppm",
         f"{t} -f tga -b 8 {pic}.tga {o}t.raw"),
        ("decode PGM", "pgm", f"pamtopnm {pic}.pgm > {o}n.pgm", f"convert {pic}.pgm {o}m.pgm",
         f"{t} -b 8 {pic}.pgm {o}t.raw"),
        ("decode ILBM", "pic", f"ilbmtoppm {pic}.pic > {o}n.ppm", None,
         f"{t} -b 8 {pic}.pic {o}t.raw"),
        ("encode GIF", "gif", f"ppmtogif {pic}.ppm > {o}n.gif", f"convert {pic}.ppm {o}m.gif",
         f"{t} {raw} {o}t.gif"),
        ("encode PCX", "pcx", f"ppmtopcx -8bit {pic}.ppm > {o}n.pcx",
         f"convert {pic}.ppm -type Palette {o}m.pcx", f"{t} {raw} {o}t.pcx"),
        ("encode Targa", "tga", f"ppmtotga -cmap {pic}.ppm > {o}n.tga",
         f"convert {pic}.ppm -type Palette {o}m.tga", f"{t} {raw} {o}t.tga"),
        ("encode PGM", "pgm", f"ppmtopgm {pic}.ppm > {o}n.pgm",
         f"convert {pic}.ppm -colorspace Gray {o}m.pgm", f"{t} {raw} {o}t.pgm"),
        ("encode PPM", "ppm", f"pnmtopnm {pic}.ppm > {o}n.ppm", f"convert {pic}.ppm {o}m.ppm",
         f"{t} {raw} {o}t.ppm"),
        ("encode ILBM", "pic", f"ppmtoilbm -maxplanes 8 {pic}.ppm > {o}n.pic", None,
         f"{t} {raw} {o}t.pic"),
    ]
    pixels = w * h
    for label, ext, *commands in rows:
        label = f"{size} {label}"
        if args.only and args.only not in label:
            continue
        times = [[] for _ in commands]
        peaks = [[] for _ in commands]
        for _ in range(args.runs + 1):  # the first round warms the caches and is dropped
            for i, command in enumerate(commands):
                if command is None:
                    continue
                wall, kb = measure(command + " 2> /dev/null", d)
                times[i].append(wall)
                peaks[i].append(kb)
        ms = [1000 * statistics.median(x[1:]) if x else None for x in times]
        mb = [statistics.median(x[1:]) / 1024 if x else None for x in peaks]
        best = min(v for v in ms[:2] if v is not None)
        # Indexed picture plus the file Tessil reads or writes plus 8 MB.
        file_bytes = os.path.getsize(f"{pic}.{ext}")
        bound = (pixels + file_bytes) / 2**20 + 8
        cell = lambda v, f: f"{v:8.{f}f}" if v is not None else f"{'-':>8}"
        print(f"{label:34} {cell(ms[0], 1)} {cell(ms[1], 1)} {cell(ms[2], 1)} "
              f"{cell(mb[0], 1)} {cell(mb[1], 1)} {cell(mb[2], 1)} {best / ms[2]:7.2f}x "
              f"{bound:6.0f}{'' if mb[2] <= bound else '!'}", flush=True)


if __name__ == "__main__":
    main()
