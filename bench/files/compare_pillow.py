#!/usr/bin/python3
"""PNG decode and encode of indexed pictures: Tessil (png_bench, in-process) against Pillow.

For each size, a smooth picture of about 250 colours is made with netpbm and saved as a palette
PNG by Pillow. Pillow's decode (open + load) and encode (save, its defaults) are timed in this
process; png_bench decodes the same file and encodes the same picture, in alternating rounds. Both
are timed in CPU time of the one thread that does the work, so that other work on a busy machine
does not count. Prints median milliseconds, Tessil's speed ratio (above 1: Tessil is faster) and the encoded sizes.

usage: compare_pillow.py [--bench PATH] [--runs N] [SIZE ...]
  SIZE is WIDTHxHEIGHT (default 1024x768 4096x4096). Files go to TESSIL_BENCH_DIR, else
  /dev/shm, else the temporary directory. Needs Pillow (python3-pil) and netpbm.
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from PIL import Image

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bench", default=os.path.join(ROOT, "build/bench/files/png_bench"))
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("sizes", nargs="*", default=["1024x768", "4096x4096"])
    args = parser.parse_args()
    base = os.environ.get("TESSIL_BENCH_DIR") or (
        "/dev/shm" if os.access("/dev/shm", os.W_OK) else tempfile.gettempdir())
    work = tempfile.mkdtemp(prefix="tessil-png-", dir=base)
    try:
        pictures = {}
        for size in args.sizes:
            w, h = (int(v) for v in size.lower().split("x"))
            path = os.path.join(work, f"{w}x{h}.png")
            subprocess.run(f"ppmpat -quiet -poles {w} {h} | pnmquant -quiet -nofloyd 256 "
                           f"> {work}/pic.ppm", shell=True, check=True)
            picture = Image.open(f"{work}/pic.ppm").convert("P", palette=Image.ADAPTIVE,
                                                            colors=256)
            picture.save(path)
            pictures[(w, h)] = (path, picture)

        # Round after round, Pillow then Tessil, so that both meet the same machine; the first
        # round warms the caches and is dropped.
        out = os.path.join(work, "pillow-out.png")
        env = dict(os.environ, TESSIL_PNG_PICTURES=work, TESSIL_BENCH_DIR=work)
        times = {}
        tessil_bytes = {}
        for round in range(args.runs + 1):
            for (w, h), (path, picture) in pictures.items():
                start = time.process_time()
                with Image.open(path) as im:
                    im.load()
                middle = time.process_time()
                picture.save(out)
                end = time.process_time()
                if round:
                    times.setdefault(("Pillow decode", w, h), []).append(1000 * (middle - start))
                    times.setdefault(("Pillow encode", w, h), []).append(1000 * (end - middle))
            done = subprocess.run([args.bench, "--benchmark_format=json",
                                   "--benchmark_min_time=0.1"],
                                  env=env, check=True, capture_output=True, text=True)
            for b in json.loads(done.stdout)["benchmarks"]:
                name, w, h = b["run_name"].split("/")
                kind = "Tessil decode" if name == "BM_PngDecode" else "Tessil encode"
                if round:
                    times.setdefault((kind, int(w), int(h)), []).append(b["cpu_time"])
                if "bytes" in b:
                    tessil_bytes[(int(w), int(h))] = int(b["bytes"])
        ms = {key: statistics.median(v) for key, v in times.items()}
        pillow_bytes = {}
        for (w, h), (path, picture) in pictures.items():
            picture.save(out)
            pillow_bytes[(w, h)] = os.path.getsize(out)

        print(f"{'':24} {'Pillow ms':>10} {'Tessil ms':>10} {'speed':>7} "
              f"{'Pillow bytes':>13} {'Tessil bytes':>13} {'size':>7}")
        for (w, h) in pictures:
            pdec, tdec = ms[("Pillow decode", w, h)], ms[("Tessil decode", w, h)]
            penc, tenc = ms[("Pillow encode", w, h)], ms[("Tessil encode", w, h)]
            pbytes, tbytes = pillow_bytes[(w, h)], tessil_bytes[(w, h)]
            print(f"{f'{w}x{h} decode':24} {pdec:10.1f} {tdec:10.1f} {pdec / tdec:6.2f}x")
            print(f"{f'{w}x{h} encode':24} {penc:10.1f} {tenc:10.1f} {penc / tenc:6.2f}x "
                  f"{pbytes:13d} {tbytes:13d} {tbytes / pbytes:6.3f}x", flush=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
