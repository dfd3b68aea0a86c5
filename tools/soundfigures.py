#!/usr/bin/python3
"""Per-part figures of the show's sound, so that a change to the music can be judged by numbers.

    tools/soundfigures.py [--stems DIR] FILE.wav

FILE.wav is 16-bit stereo 44,100 Hz whose frame f is music position 2f: the generator's score
(`assetgen --wav`) or the sound the show played (`afterglow --headless --wav`, which is the
score at the device's volume, 180/256). DIR holds the generator's stems (`assetgen --stems DIR`:
lead.wav and rest.wav, the lead alone and everything else at the mix's gain).

Per part: integrated loudness (BS.1770, gated) and loudness range (short-term 3 s loudness,
10th to 95th percentile after a gate 20 LU below), the width (side against mid, dB), the
energy's shares in five bands, 20-60 Hz against the total, the samples at or above 0.85 of full
scale, and with stems the lead against the rest in the lead's strongest third-octave band. Then
how sharply the sound jumps at the cues, and the ending: the last 0.5 s before the show stops
against the loudest 0.4 s, and the largest sample of the last 10 ms.
"""
import argparse
import os
import re
import sys
import wave

try:
    import numpy as np
except ImportError:
    sys.exit("soundfigures.py needs Debian's python3-numpy: scripts/deps.sh python3-numpy")

RATE = 44100
HOP = RATE // 10  # loudness is measured in 0.1 s steps
SHOW_END = 12_800_000 // 2  # the frame at which the show stops the sound
BANDS = [(20, 60), (60, 250), (250, 2000), (2000, 5000), (5000, 20000)]
CUES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "script", "cues.h")


def part_ends():
    """Music positions at which parts 0 to 10 end, from the show's cue table."""
    text = open(CUES).read()
    table = text[text.index("PARTS[PART_COUNT]"):]
    table = table[:table.index("};")]
    return [int(n) for n in re.findall(r"(?:part\(|\{)(\d+)", table)]


def part_ranges():
    """(first frame, end frame) of parts 1 to 10."""
    ends = part_ends()
    return [(ends[k - 1] // 2, ends[k] // 2) for k in range(1, len(ends))]


def cue_frames():
    """The frames of every cue and part switch, where the ear should hear an accent."""
    text = open(CUES).read()
    cues = [int(n) for n in re.findall(r"(?:snap|mark|act)\((\d+)", text)]
    return sorted(set(p // 2 for p in cues + part_ends()[1:-1]))


def accents(x):
    """How far the sound jumps at each cue: the energy (first difference, so the attack's
    highs count) of the 40 ms after it against the 100 ms before, in dB."""
    d = np.diff(x.mean(axis=1), prepend=0.0) ** 2
    jumps = []
    for f in cue_frames():
        after, before = d[f:f + RATE // 25].mean(), d[f - RATE // 10:f].mean()
        jumps.append((db(after / max(before, 1e-20)), f))
    jumps.sort()
    low, f = jumps[0]
    print(f"accents at the {len(jumps)} cues and part switches: median jump {jumps[len(jumps) // 2][0]:+.1f} dB, "
          f"smallest {low:+.1f} dB (at {f / RATE:.2f} s)")


def read_wav(path):
    with wave.open(path) as w:
        if w.getnchannels() != 2 or w.getsampwidth() != 2 or w.getframerate() != RATE:
            sys.exit(f"{path}: not 16-bit stereo at {RATE} Hz")
        data = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2")
    return data.reshape(-1, 2).astype(np.float64) / 32768.0


def k_weight(freqs):
    """|H(f)|^2 of BS.1770's K-weighting (high shelf and high pass) at 44.1 kHz."""
    def response(b, a):
        z = np.exp(-2j * np.pi * freqs / RATE)
        return np.abs((b[0] + b[1] * z + b[2] * z * z) / (1 + a[0] * z + a[1] * z * z)) ** 2

    k = np.tan(np.pi * 1681.974450955533 / RATE)
    q = 0.7071752369554196
    vh = 10 ** (3.999843853973347 / 20)
    vb = vh ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    shelf = response([(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0],
                     [2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0])
    k = np.tan(np.pi * 38.13547087602444 / RATE)
    q = 0.5003270373238773
    a0 = 1 + k / q + k * k
    high = response([1 / a0, -2 / a0, 1 / a0], [2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0])
    return shelf * high


def step_energies(x):
    """K-weighted mean square (both channels summed) of each 0.1 s step."""
    steps = len(x) // HOP
    seg = x[:steps * HOP].reshape(steps, HOP, 2)
    spectrum = np.abs(np.fft.rfft(seg, axis=1)) ** 2
    weight = k_weight(np.fft.rfftfreq(HOP, 1 / RATE))
    weight[0] = 0
    return 2 * (spectrum * weight[None, :, None]).sum(axis=(1, 2)) / HOP / HOP


def lufs(z):
    return -0.691 + 10 * np.log10(np.maximum(z, 1e-12))


def integrated(steps):
    blocks = np.convolve(steps, np.ones(4) / 4, mode="valid")  # 0.4 s blocks, 75 % overlap
    blocks = blocks[lufs(blocks) > -70]
    if not len(blocks):
        return -70.0
    blocks = blocks[lufs(blocks) > lufs(blocks.mean()) - 10]
    return float(lufs(blocks.mean()))


def loudness_range(steps):
    short = np.convolve(steps, np.ones(30) / 30, mode="valid")  # 3 s windows
    short = short[lufs(short) > -70]
    if len(short) < 2:
        return 0.0
    short = short[lufs(short) > lufs(short.mean()) - 20]
    low, high = np.percentile(lufs(short), [10, 95])
    return float(high - low)


def power_spectrum(x):
    """Summed power of both channels over the range (Hann windows of 8192, half overlapping)."""
    size, hop = 8192, 4096
    window = np.hanning(size)
    total = np.zeros(size // 2 + 1)
    for at in range(0, max(1, len(x) - size + 1), hop):
        seg = x[at:at + size]
        if len(seg) < size:
            break
        total += (np.abs(np.fft.rfft(seg * window[:, None], axis=0)) ** 2).sum(axis=1)
    return np.fft.rfftfreq(size, 1 / RATE), total


def band_energy(freqs, power, low, high):
    return power[(freqs >= low) & (freqs < high)].sum()


def third_octaves(freqs, power):
    centres = 1000 * 2.0 ** (np.arange(-16, 14) / 3)  # 25 Hz .. 20 kHz
    return centres, np.array([band_energy(freqs, power, c * 2 ** (-1 / 6), c * 2 ** (1 / 6)) for c in centres])


def db(ratio):
    return 10 * np.log10(max(ratio, 1e-20))


def ending(x):
    x = x[:SHOW_END]
    square = (x ** 2).mean(axis=1)
    window = int(0.4 * RATE)
    sums = np.convolve(square[:len(square) // HOP * HOP].reshape(-1, HOP).sum(axis=1), np.ones(4), mode="valid")
    loudest = db(sums.max() / window)
    last = db(square[-RATE // 2:].mean())
    tail = int(np.abs(x[-RATE // 100:]).max() * 32768)
    print(f"ending (the last frame is {len(x) / RATE:.2f} s): the last 0.5 s {last:.1f} dBFS, the loudest 0.4 s "
          f"{loudest:.1f} dBFS ({last - loudest:.1f} dB); largest sample of the last 10 ms: {tail}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("wav", help="16-bit stereo 44,100 Hz; frame f is music position 2f")
    parser.add_argument("--stems", metavar="DIR", help="lead.wav and rest.wav from assetgen --stems DIR")
    args = parser.parse_args()
    x = read_wav(args.wav)
    stems = None
    if args.stems:
        stems = [read_wav(os.path.join(args.stems, name)) for name in ("lead.wav", "rest.wav")]
    steps = step_energies(x)
    near = 0.85

    header = "part   from    LUFS   LRA  side " + " ".join(f"{lo}-{hi}".rjust(9) for lo, hi in BANDS) + \
        "  20-60/all  >=0.85" + ("   lead/rest (band)" if stems else "")
    print(header)
    for part, (first, end) in enumerate(part_ranges(), start=1):
        end = min(end, len(x))
        if first >= end:
            break
        s = steps[first // HOP + 1:end // HOP]  # whole steps inside the part
        freqs, power = power_spectrum(x[first:end])
        total = band_energy(freqs, power, 20, 20000)
        shares = " ".join(f"{100 * band_energy(freqs, power, lo, hi) / total:8.1f}%" for lo, hi in BANDS)
        seg = x[first:end]
        side = db(((seg[:, 0] - seg[:, 1]) ** 2).sum() / max(((seg[:, 0] + seg[:, 1]) ** 2).sum(), 1e-20))
        line = (f"{part:4d} {first / RATE:6.1f}s {integrated(s):6.1f} {loudness_range(s):5.1f} {side:5.1f}  {shares}"
                f"  {db(band_energy(freqs, power, 20, 60) / total):7.1f} dB  {int((np.abs(x[first:end]) >= near).sum()):6d}")
        if stems:
            centres, lead = third_octaves(*power_spectrum(stems[0][first:end]))
            _, rest = third_octaves(*power_spectrum(stems[1][first:end]))
            b = int(lead.argmax())
            plays = lead.sum() > 0.01 * rest.sum()  # the lead plays, not only its echoes
            line += f"   {db(lead[b] / rest[b]):+5.1f} dB ({centres[b]:.0f} Hz)" if plays else "   no lead"
        print(line)
    freqs, power = power_spectrum(x[:SHOW_END])
    total = band_energy(freqs, power, 20, 20000)
    print(f"whole show: {integrated(steps[:SHOW_END // HOP]):.1f} LUFS, 20-60 Hz {db(band_energy(freqs, power, 20, 60) / total):.1f} dB "
          f"of the total, {int((np.abs(x[:SHOW_END]) >= near).sum())} samples >= {near} of full scale, "
          f"peak {db(np.abs(x[:SHOW_END]).max() ** 2):.1f} dBFS")
    accents(x)
    ending(x)


if __name__ == "__main__":
    main()
