#!/usr/bin/env python3
"""Compares our RAPT and SWIPE' with SPTK 3.9's `pitch -a 0` and `-a 1`.

Generates the benchmark corpus with tarvik_synth, runs both implementations
on every signal (clean and with white noise at 20 dB SNR) and prints, side by
side, gross pitch error (> 20 % off, over frames voiced in both), fine pitch
error (mean |error| in cents over the other frames voiced in both), voicing
decision error (share of all frames) and CPU time (user + system of the
process, trimmed mean of --repeat runs).

CPU time per signal includes starting the process, which for files of a few
seconds is a large share. The summary at the end therefore also times both
implementations on one long file (all signals, clean and noisy, repeated
--long-repeat times) and on a 0.1 s file (start-up alone).

SPTK is used as a black box: raw float input, one float F0 per frame out.
Its frames may be numbered from a different origin than ours, so each
tracker's output is compared at the frame offset in -3..3 that gives the
lowest fine error on the clean signals; the offset is printed.

Only the Python 3 standard library is used.
"""

import argparse
import math
import os
import resource
import statistics
import struct
import subprocess
import sys
import tempfile

TRACKERS = [("RAPT", 0), ("SWIPE'", 1)]


def run_timed(command, repeat):
    """Runs command `repeat` times; returns its stdout and the CPU seconds per
    run, averaged without the fastest and slowest run when there are five or
    more. Process CPU time is counted in scheduler ticks on many kernels, so
    an average of several runs is closer than any single run."""
    times = []
    output = b""
    for _ in range(repeat):
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        if result.returncode != 0:
            sys.exit("failed: %s\n%s" % (" ".join(command), result.stderr.decode(errors="replace")))
        times.append((after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime))
        output = result.stdout
    times.sort()
    if len(times) >= 5:
        times = times[1:-1]
    return output, statistics.mean(times)


def read_reference(path):
    with open(path) as f:
        return [float(line) for line in f if line.strip()]


def accuracy(truth, estimate, offset):
    """Metrics with estimate[i + offset] compared to truth[i]."""
    frames = both = gross = voicing = 0
    cents = 0.0
    for i, t in enumerate(truth):
        j = i + offset
        if j < 0 or j >= len(estimate):
            continue
        e = estimate[j]
        frames += 1
        if (t > 0) != (e > 0):
            voicing += 1
        if t > 0 and e > 0:
            both += 1
            if abs(e / t - 1.0) > 0.2:
                gross += 1
            else:
                cents += abs(1200.0 * math.log2(e / t))
    return {"frames": frames, "both": both, "gross": gross, "cents": cents, "voicing": voicing}


def merge(parts):
    total = {"frames": 0, "both": 0, "gross": 0, "cents": 0.0, "voicing": 0}
    for p in parts:
        for k in total:
            total[k] += p[k]
    return total


def rates(a):
    gpe = 100.0 * a["gross"] / a["both"] if a["both"] else float("nan")
    fine = a["cents"] / (a["both"] - a["gross"]) if a["both"] > a["gross"] else float("nan")
    vde = 100.0 * a["voicing"] / a["frames"] if a["frames"] else float("nan")
    return gpe, fine, vde


def concatenate(bases, target, copies, fs, limit=None):
    """Writes target.wav and target.f32 holding the signals one after the other
    `copies` times (at most `limit` samples); returns the length [s]."""
    pcm = b""
    for base in bases:
        with open(base + ".wav", "rb") as f:
            pcm += f.read()[44:]  # tarvik_synth writes a plain 44-byte header
    pcm *= copies
    if limit is not None:
        pcm = pcm[:2 * limit]
    count = len(pcm) // 2
    header = (b"RIFF" + struct.pack("<I", 36 + len(pcm)) + b"WAVEfmt " +
              struct.pack("<IHHIIHH", 16, 1, 1, int(fs), int(fs) * 2, 2, 16) +
              b"data" + struct.pack("<I", len(pcm)))
    with open(target + ".wav", "wb") as f:
        f.write(header + pcm)
    samples = struct.unpack("<%dh" % count, pcm)
    with open(target + ".f32", "wb") as f:
        f.write(struct.pack("<%df" % count, *samples))
    return count / fs


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build-dir", default=os.path.join(here, "..", "build"))
    parser.add_argument("--sptk", default="/usr/libexec/sptk/bin/pitch")
    parser.add_argument("--shift", type=int, default=32, help="frame shift [samples]")
    parser.add_argument("--min", type=float, default=70.0, help="lowest F0 [Hz]")
    parser.add_argument("--max", type=float, default=800.0, help="highest F0 [Hz]")
    parser.add_argument("--repeat", type=int, default=7, help="runs per CPU time measurement")
    parser.add_argument("--long-repeat", type=int, default=4, help="copies of the corpus in the long file")
    parser.add_argument("--markdown", action="store_true", help="print Markdown tables")
    args = parser.parse_args()

    synth_tool = os.path.join(args.build_dir, "bench", "tarvik_synth")
    pitch_tool = os.path.join(args.build_dir, "bench", "tarvik_pitch")
    for tool in (synth_tool, pitch_tool, args.sptk):
        if not os.access(tool, os.X_OK):
            sys.exit("missing executable: " + tool)

    fs = 8000.0
    with tempfile.TemporaryDirectory() as work:
        listing = subprocess.run([synth_tool, work, str(args.shift), str(fs)], stdout=subprocess.PIPE, check=True)
        bases = listing.stdout.decode().split()
        results = {}  # (tracker, implementation) -> {base: (accuracy per offset, cpu, seconds)}
        for name, index in TRACKERS:
            for implementation in ("SPTK 3.9", "ours"):
                per_signal = {}
                for base in bases:
                    if implementation == "ours":
                        command = [pitch_tool, "-a", str(index), "-s", str(args.shift), "-L", str(args.min),
                                   "-H", str(args.max), base + ".wav"]
                    else:
                        command = [args.sptk, "-a", str(index), "-s", str(fs / 1000.0), "-p", str(args.shift),
                                   "-L", str(args.min), "-H", str(args.max), "-o", "1", base + ".f32"]
                    output, cpu = run_timed(command, args.repeat)
                    if implementation == "ours":
                        estimate = [float(v) for v in output.decode().split()]
                    else:
                        estimate = list(struct.unpack("<%df" % (len(output) // 4), output))
                    truth = read_reference(base + ".ref")
                    seconds = len(truth) * args.shift / fs
                    per_signal[base] = ({o: accuracy(truth, estimate, o) for o in range(-3, 4)}, cpu, seconds)
                # One offset per implementation and tracker: the one with the
                # lowest fine error on the clean signals (glides and vibrato
                # make a misaligned contour show at once).
                clean = [b for b in bases if b.endswith("_clean")]
                offset = min(range(-3, 4), key=lambda o: rates(merge(per_signal[b][0][o] for b in clean))[1])
                results[(name, implementation)] = (offset, per_signal)

        long_base = os.path.join(work, "long")
        seconds_long = concatenate(bases, long_base, args.long_repeat, fs)
        short_base = os.path.join(work, "short")
        concatenate([bases[0]], short_base, 1, fs, limit=int(0.1 * fs))
        timings = {}
        for name, index in TRACKERS:
            for base, label in ((long_base, "long"), (short_base, "short")):
                ours = [pitch_tool, "-a", str(index), "-s", str(args.shift), "-L", str(args.min),
                        "-H", str(args.max), base + ".wav"]
                sptk = [args.sptk, "-a", str(index), "-s", str(fs / 1000.0), "-p", str(args.shift),
                        "-L", str(args.min), "-H", str(args.max), "-o", "1", base + ".f32"]
                timings[(name, label, "ours")] = run_timed(ours, args.repeat)[1]
                timings[(name, label, "SPTK 3.9")] = run_timed(sptk, args.repeat)[1]

    rows = []
    for name, _ in TRACKERS:
        for condition in ("_clean", "_snr20"):
            for base in [b for b in bases if b.endswith(condition)] + ["all" + condition]:
                row = [name, os.path.basename(base)]
                for implementation in ("SPTK 3.9", "ours"):
                    offset, per_signal = results[(name, implementation)]
                    if base.startswith("all"):
                        picked = [b for b in bases if b.endswith(condition)]
                    else:
                        picked = [base]
                    a = merge(per_signal[b][0][offset] for b in picked)
                    cpu = sum(per_signal[b][1] for b in picked)
                    seconds = sum(per_signal[b][2] for b in picked)
                    gpe, fine, vde = rates(a)
                    row += [gpe, fine, vde, 1000.0 * cpu / seconds]
                rows.append(row)

    header = ["tracker", "signal",
              "SPTK GPE %", "SPTK FPE ct", "SPTK VDE %", "SPTK CPU ms/s",
              "ours GPE %", "ours FPE ct", "ours VDE %", "ours CPU ms/s"]
    print("frame shift %d samples at %g Hz, F0 range %g..%g Hz, CPU time averaged over %d runs" %
          (args.shift, fs, args.min, args.max, args.repeat))
    for name, _ in TRACKERS:
        print("frame offset %s: SPTK %+d, ours %+d" %
              (name, results[(name, "SPTK 3.9")][0], results[(name, "ours")][0]))
    if args.markdown:
        print("| " + " | ".join(header) + " |")
        print("|" + "---|" * len(header))
        for r in rows:
            print("| " + " | ".join([r[0], r[1]] + ["%.2f" % v for v in r[2:]]) + " |")
    else:
        print("%-7s %-16s" % tuple(header[:2]) + "".join("%14s" % h for h in header[2:]))
        for r in rows:
            print("%-7s %-16s" % (r[0], r[1]) + "".join("%14.2f" % v for v in r[2:]))

    print()
    print("CPU time on one %.1f s file (%d runs) and process start-up (0.1 s file):" %
          (seconds_long, args.repeat))
    summary = ["tracker", "SPTK ms/s of audio", "ours ms/s of audio", "SPTK start-up ms", "ours start-up ms"]
    if args.markdown:
        print("| " + " | ".join(summary) + " |")
        print("|" + "---|" * len(summary))
    else:
        print("%-7s" % summary[0] + "".join("%20s" % h for h in summary[1:]))
    for name, _ in TRACKERS:
        values = [1000.0 * timings[(name, "long", "SPTK 3.9")] / seconds_long,
                  1000.0 * timings[(name, "long", "ours")] / seconds_long,
                  1000.0 * timings[(name, "short", "SPTK 3.9")],
                  1000.0 * timings[(name, "short", "ours")]]
        if args.markdown:
            print("| " + " | ".join([name] + ["%.2f" % v for v in values]) + " |")
        else:
            print("%-7s" % name + "".join("%20.2f" % v for v in values))


if __name__ == "__main__":
    main()
