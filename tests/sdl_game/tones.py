#!/usr/bin/env python3
"""Lists the tones in raw audio: 16-bit signed native-endian mono samples at RATE hertz.

The speaker's square wave is cut into half periods (runs of samples on one side of zero; quiet
samples, below half the loudest and below 1000 in any case, form runs of their own: silence,
and the first or second half of each short fade, so a fade counts half to the tone and half
to silence). Neighbouring half periods of the same length (within 3 %) make one tone, so a
tone's ends are found to within half a period, well under a millisecond. A half period that spans a change of frequency is shared
between the two tones; one next to silence belongs to its tone.
Prints one line per tone: start ms, length ms, frequency Hz.
With --expect, prints nothing and succeeds only when the last tones of 40 ms or more are the
listed frequencies, in order; with --length as well, each of them must last that many ms within
--within ms (3 by default).
  tones.py [--rate RATE] [--expect HZ,HZ,... [--length MS [--within MS]]] FILE
"""
import argparse
import array
import itertools
import sys

def runs(samples):
    """[start, length, side] of each stretch of samples on one side of zero, or quiet."""
    quiet = max(1000, max((abs(v) for v in samples), default=0) / 2)

    def side(v):
        return 1 if v > quiet else -1 if v < -quiet else 0

    found, at = [], 0
    for s, group in itertools.groupby(samples, side):
        n = sum(1 for _ in group)
        found.append([at, n, s])
        at += n
    return found


def close(a, b):
    return abs(a - b) <= 0.03 * b


def same_half(n, mean):
    # A sample either way too: a period that is not a whole number of samples alternates.
    return abs(n - mean) <= max(1, 0.03 * mean)


def tones(samples, rate):
    """[start sample, end sample, Hz] of each tone."""
    rs = runs(samples)

    def steady(i):  # a half period as long as a sounding neighbour's
        return rs[i][2] != 0 and any(
            0 <= j < len(rs) and rs[j][2] != 0 and same_half(rs[j][1], rs[i][1])
            for j in (i - 1, i + 1))

    found = []  # [start, end, half periods, their samples]
    pending = None  # a sounding run between tones, not yet given to either
    for i, (start, n, s) in enumerate(rs):
        if s == 0:
            if pending is not None and found and found[-1][1] == pending[0]:
                found[-1][1] = pending[0] + pending[1]
            pending = None
            continue
        if steady(i):
            last = found[-1] if found else None
            if last and last[1] == start and same_half(n, last[3] / last[2]):
                last[1] = start + n
                last[2] += 1
                last[3] += n
                continue
            begin = start
            if pending is not None:
                # A half period across a change goes half to each tone; after silence, all to
                # this one.
                if last and last[1] == pending[0]:
                    last[1] = pending[0] + pending[1] // 2
                    begin = last[1]
                else:
                    begin = pending[0]
                pending = None
            found.append([begin, start + n, 1, n])
        else:
            if pending is not None and found and found[-1][1] == pending[0]:
                found[-1][1] = pending[0] + pending[1]
            pending = [start, n]
    if pending is not None and found and found[-1][1] == pending[0]:
        found[-1][1] = pending[0] + pending[1]
    return [[b, e, rate * count / (2 * total)] for b, e, count, total in found]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rate", type=int, default=48000)
    parser.add_argument("--expect")
    parser.add_argument("--length", type=float)
    parser.add_argument("--within", type=float, default=3)
    parser.add_argument("file")
    args = parser.parse_args()
    samples = array.array("h")
    with open(args.file, "rb") as f:
        samples.frombytes(f.read())
    heard = [(b * 1000 / args.rate, (e - b) * 1000 / args.rate, hz)
             for b, e, hz in tones(samples, args.rate)]
    if args.expect:
        expected = [int(v) for v in args.expect.split(",")]
        long_tones = [t for t in heard if t[1] >= 40][-len(expected):]
        ok = len(long_tones) == len(expected) and all(
            close(hz, e) for (_, _, hz), e in zip(long_tones, expected))
        if ok and args.length is not None:
            ok = all(abs(length - args.length) <= args.within for _, length, _ in long_tones)
        return 0 if ok else 1
    for start, length, hz in heard:
        print(f"{start:.1f} {length:.1f} {hz:.0f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
