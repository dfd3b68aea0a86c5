#!/usr/bin/env python3
"""Per-part picture figures of the show, from one frame every quarter second.

    tools/picturefigures.py [--bin build/afterglow] [--sheets DIR]
    tools/picturefigures.py --y4m FILE.y4m --trace FILE.txt [--sheets DIR]

The first form runs the headless program once, with a screenshot every 15 frames (a quarter
second) and its trace; the second reads a --record y4m of a whole run and that run's --trace.
For each part it prints, over the sampled frames:

  luma   mean Rec. 601 luma of every pixel, 0..255
  sat    mean HSV saturation of the lit pixels (value at least 0.2), 0..1
  lit    share of the pixels that are lit
  hues   the three largest hue families (twelve of 30 degrees each) among the colourful
         pixels (lit and saturation at least 0.25), as shares of them

--sheets DIR also writes DIR/partN.png, a contact sheet of each part's sampled frames (half
size, in order, 10 to a row), for looking at what the figures describe.
Needs ffmpeg (and ImageMagick's montage for --sheets).
"""
import argparse
import collections
import colorsys
import os
import subprocess
import sys
import tempfile

W, H = 320, 240
STEP = 15  # frames: a quarter second at 60 a second
FAMILIES = ["red", "orange", "yellow", "chartreuse", "green", "spring", "cyan", "azure",
            "blue", "violet", "magenta", "rose"]
LIT_VALUE = 0.2
COLOURFUL_SAT = 0.25


def read_trace(path):
    part = {}
    with open(path) as f:
        for line in f:
            fields = line.split()
            part[int(fields[0])] = int(fields[2])
    return part


def frames_rgb0(source, count):
    """Yields count frames of W*H*4 bytes (R, G, B, padding) decoded by ffmpeg."""
    cmd = ["ffmpeg", "-v", "error"] + source + ["-f", "rawvideo", "-pix_fmt", "rgb0", "-"]
    proc = subprocess.Popen(cmd, stdout=subprocess.PIPE)
    size = W * H * 4
    for _ in range(count):
        data = proc.stdout.read(size)
        if len(data) < size:
            break
        yield data
    proc.stdout.close()
    proc.wait()


def figures(hist):
    """hist: Counter of colours packed as 0xBBGGRR -> (luma, sat, lit, families)."""
    total = lit = 0
    luma = sat = 0.0
    fam = collections.Counter()
    for packed, n in hist.items():
        r, g, b = (packed & 255) / 255.0, ((packed >> 8) & 255) / 255.0, ((packed >> 16) & 255) / 255.0
        h, s, v = colorsys.rgb_to_hsv(r, g, b)
        total += n
        luma += n * (0.299 * r + 0.587 * g + 0.114 * b) * 255
        if v >= LIT_VALUE:
            lit += n
            sat += n * s
            if s >= COLOURFUL_SAT:
                fam[FAMILIES[int((h * 360 + 15) // 30) % 12]] += n
    colourful = sum(fam.values())
    top = [(name, n / colourful) for name, n in fam.most_common(3)] if colourful else []
    return luma / total, (sat / lit if lit else 0.0), lit / total, top


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--bin", default="build/afterglow", help="the program (default build/afterglow)")
    ap.add_argument("--y4m", help="a --record of a whole headless run, instead of running the program")
    ap.add_argument("--trace", help="the --trace of the run recorded in --y4m")
    ap.add_argument("--sheets", help="write a contact sheet of each part into this folder")
    args = ap.parse_args()
    if bool(args.y4m) != bool(args.trace):
        ap.error("--y4m and --trace go together")

    with tempfile.TemporaryDirectory() as work:
        if args.y4m:
            part = read_trace(args.trace)
        else:
            trace = os.path.join(work, "trace.txt")
            with open(os.devnull) as null:
                subprocess.run([args.bin, "--headless", "--trace", trace], check=True, stdin=null)
            part = read_trace(trace)
            last = max(part)
            shots = []
            for f in range(STEP, last + 1, STEP):
                shots += ["--screenshot", "%d:%s/%06d.png" % (f, work, f)]
            subprocess.run([args.bin, "--headless", "--frames", str(last)] + shots, check=True)
        sampled = list(range(STEP, max(part) + 1, STEP))
        if args.y4m:
            # Frame n of the recording (from 0) is displayed frame n + 1.
            src = ["-i", args.y4m, "-vf", "select=not(mod(n+1\\,%d))" % STEP, "-vsync", "0"]
        else:
            # The pattern needs consecutive numbers: link the shots as 1, 2, 3 ...
            for i, f in enumerate(sampled):
                os.symlink("%s/%06d.png" % (work, f), "%s/s%06d.png" % (work, i))
            src = ["-framerate", "60", "-i", os.path.join(work, "s%06d.png")]

        hists = collections.defaultdict(collections.Counter)
        counts = collections.Counter()
        if args.sheets:
            os.makedirs(args.sheets, exist_ok=True)
        for f, data in zip(sampled, frames_rgb0(src, len(sampled))):
            p = part.get(f, -1)
            counts[p] += 1
            hists[p].update(memoryview(data).cast("I"))  # one little-endian word a pixel
            if args.sheets:
                rgb = bytearray(W * H * 3)
                for c in range(3):
                    rgb[c::3] = data[c::4]
                with open(os.path.join(work, "p%02d_%06d.ppm" % (p, f)), "wb") as out:
                    out.write(b"P6 %d %d 255\n" % (W, H) + rgb)

        print("part  frames  luma   sat   lit   hue families (share of the colourful pixels)")
        for p in sorted(hists):
            luma, sat, lit, top = figures(hists[p])
            hues = ", ".join("%s %d %%" % (name, round(100 * share)) for name, share in top)
            print("%4d  %6d  %5.1f  %4.2f  %4.2f  %s" % (p, counts[p], luma, sat, lit, hues))

        if args.sheets:
            for p in sorted(hists):
                tiles = sorted(n for n in os.listdir(work) if n.startswith("p%02d_" % p))
                subprocess.run(["montage"] + [os.path.join(work, n) for n in tiles]
                               + ["-geometry", "160x120+1+1", "-tile", "10x", "-background", "black", "-depth", "8",
                                  os.path.join(args.sheets, "part%d.png" % p)], check=True)


if __name__ == "__main__":
    sys.exit(main())
