#!/usr/bin/env python3
"""The offsets of bench/sync.sh's recording: for each click of the sound, the time
from its onset to the start of the background's fade that its mark began.
Usage: sync_offsets.py RECORDING   (prints one offset a line in ms, then the median)"""
import statistics
import struct
import subprocess
import sys


def run(args, binary=False):
    return subprocess.run(args, check=True, capture_output=True, text=not binary).stdout


def stream_start(path, kind):
    out = run(["ffprobe", "-v", "error", "-select_streams", kind + ":0", "-show_entries",
               "stream=start_time", "-of", "csv=p=0", path]).strip()
    return float(out)


def sound(path):
    """Mono samples at 48 kHz and the time of the first."""
    raw = run(["ffmpeg", "-v", "error", "-i", path, "-map", "0:a:0", "-ac", "1", "-ar", "48000",
               "-f", "s16le", "-"], binary=True)
    samples = struct.unpack("<%dh" % (len(raw) // 2), raw)
    return samples, stream_start(path, "a")


def picture(path):
    """The mean luma of each frame, with its time."""
    times = [float(t) for t in run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                                    "frame=pts_time", "-of", "csv=p=0", path]).split()]
    raw = run(["ffmpeg", "-v", "error", "-i", path, "-map", "0:v:0", "-vf", "scale=1:1:flags=area",
               "-f", "rawvideo", "-pix_fmt", "gray", "-"], binary=True)
    return list(zip(times, raw))


def onsets(samples, start, rate=48000):
    """Each click's first sample over a third of the loudest, after half a second of quiet."""
    loud = max(abs(s) for s in samples)
    threshold = loud / 3
    found, quiet_since = [], 0
    for i, s in enumerate(samples):
        if abs(s) > threshold:
            if i - quiet_since > rate // 2:
                found.append(start + i / rate)
            quiet_since = i
    return found


def fade_start(frames, onset):
    """Where the fade that follows the click began: the straight line through the
    fade's middle (15% to 85% of the way), taken back to where it leaves the old level."""
    def level(a, b):
        values = [y for t, y in frames if onset + a <= t < onset + b]
        return statistics.median(values) if values else None
    before, after = level(-1.0, -0.6), level(0.75, 1.0)
    if before is None or after is None or abs(after - before) < 40:
        return None
    points = [(t, (y - before) / (after - before)) for t, y in frames if onset - 0.6 <= t < onset + 0.75]
    middle = [(t, f) for t, f in points if 0.15 < f < 0.85]
    if len(middle) < 4:
        return None
    tm = statistics.mean(t for t, _ in middle)
    fm = statistics.mean(f for _, f in middle)
    slope = sum((t - tm) * (f - fm) for t, f in middle) / sum((t - tm) ** 2 for t, _ in middle)
    return tm - fm / slope


def main():
    path = sys.argv[1]
    samples, audio_start = sound(path)
    frames = picture(path)
    offsets = []
    for onset in onsets(samples, audio_start):
        start = fade_start(frames, onset)
        if start is not None:
            offsets.append((start - onset) * 1000)
    for ms in offsets:
        print("%.1f" % ms)
    if not offsets:
        print("no click with a fade found", file=sys.stderr)
        return 1
    print("median %.1f ms over %d (positive: the picture late)" % (statistics.median(offsets), len(offsets)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
