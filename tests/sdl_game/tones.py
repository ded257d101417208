#!/usr/bin/env python3
"""Lists the tones in raw audio: 16-bit signed native-endian mono samples at RATE hertz.

Cuts the samples into 10 ms windows, measures each window's frequency by counting zero
crossings, and joins neighbouring windows of the same frequency (within 3 %) into one tone.
Prints one line per tone: start ms, length ms, frequency Hz. With --expect, prints nothing
and succeeds only when the last tones of 40 ms or more are the listed frequencies, in order
(the short windows where one tone turns into the next are passed over; the last tone may be
cut short by the end of the recording).
  tones.py [--rate RATE] [--expect HZ,HZ,...] FILE
"""
import argparse
import array
import sys


def windows(samples, rate, ms=10):
    size = rate * ms // 1000
    for start in range(0, len(samples) - size + 1, size):
        w = samples[start:start + size]
        if max(abs(v) for v in w) < 1000:
            yield start * 1000 // rate, 0
            continue
        # Pairs from the last sample before the window on, so that a crossing between two
        # windows counts in the later one: a window then holds exactly as many half-periods
        # as fit in it, whatever the phase.
        w = samples[max(start - 1, 0):start + size]
        crossings = sum(1 for a, b in zip(w, w[1:]) if (a < 0) != (b < 0))
        yield start * 1000 // rate, round(crossings * 1000 / (2 * ms))


def tones(samples, rate):
    found = []  # [start, length, hz]
    for start, hz in windows(samples, rate):
        last = found[-1] if found else None
        if last and hz and last[2] and abs(hz - last[2]) <= 0.03 * last[2]:
            last[1] += 10
        elif last and not hz and not last[2]:
            last[1] += 10
        else:
            found.append([start, 10, hz])
    return [t for t in found if t[2]]


def close(a, b):
    return abs(a - b) <= 0.03 * b


def ends_with(heard, expected):
    long_tones = [hz for _, length, hz in heard if length >= 40]
    n = len(expected)
    return len(long_tones) >= n and all(
        close(h, e) for h, e in zip(long_tones[-n:], expected))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rate", type=int, default=48000)
    parser.add_argument("--expect")
    parser.add_argument("file")
    args = parser.parse_args()
    samples = array.array("h")
    with open(args.file, "rb") as f:
        samples.frombytes(f.read())
    heard = tones(samples, args.rate)
    if args.expect:
        expected = [int(v) for v in args.expect.split(",")]
        return 0 if ends_with(heard, expected) else 1
    for start, length, hz in heard:
        print(start, length, hz)
    return 0


if __name__ == "__main__":
    sys.exit(main())
