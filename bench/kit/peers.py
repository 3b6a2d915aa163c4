"""Times Pillow on the benchmark's pictures: decode and encode of each format.

Usage: peers.py DIR NAME... ; for each NAME it reads DIR/NAME.gif, .pcx, .tga and .pgm and prints
"pillow decode|encode FORMAT NAME SECONDS" lines, each the least processor time of several
runs.
"""
import io
import sys
import time

from PIL import Image

FORMATS = {"gif": "GIF", "pcx": "PCX", "tga": "TGA", "pgm": "PPM"}


def best(fn, seconds=1.0, least=3):
    """The least processor time of several runs of fn."""
    times = []
    start = time.perf_counter()
    while len(times) < least or time.perf_counter() - start < seconds:
        t = time.process_time()
        fn()
        times.append(time.process_time() - t)
        if len(times) >= 50:
            break
    return min(times)


def main():
    folder = sys.argv[1]
    for name in sys.argv[2:]:
        for ext, fmt in FORMATS.items():
            with open(f"{folder}/{name}.{ext}", "rb") as f:
                data = f.read()

            def decode():
                im = Image.open(io.BytesIO(data))
                im.load()
                return im

            picture = decode()
            kwargs = {"optimize": False} if fmt == "GIF" else {}

            def encode():
                picture.save(io.BytesIO(), format=fmt, **kwargs)

            if fmt == "PPM":
                # The kit writes its greymap from the indexed picture: so does Pillow here.
                indexed = Image.open(f"{folder}/{name}.tga")
                indexed.load()

                def encode():
                    indexed.convert("L").save(io.BytesIO(), format=fmt)

            print(f"pillow decode {ext} {name} {best(decode):.6f}")
            print(f"pillow encode {ext} {name} {best(encode):.6f}")
            sys.stdout.flush()


if __name__ == "__main__":
    main()
