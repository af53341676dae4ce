#!/usr/bin/env python3
"""Compares our five trackers with SPTK 3.9's RAPT and SWIPE' (`pitch -a 0`
and `-a 1`) on the extended benchmark corpus.

Generates the corpus with tarvik_synth (notes, glides, vibrato, notes with
long releases and breathy onsets, the note grid, level signals, ensembles,
coloratura runs, phrases with mains hum and phrases of six voices, each
clean, with white noise at 20 dB SNR, and at 10 dB with white noise, pink
noise, white noise with 50 Hz mains hum, and babble), runs every tracker on every signal and prints, per tracker and
condition (all signals of the condition pooled), gross pitch error (> 20 %
off, over frames voiced in both), fine pitch error (mean |error| in cents
over the other frames voiced in both), voicing decision error (share of all
frames) and CPU time (user + system of the process, trimmed mean of --repeat
runs) per second of audio; then the same per signal with --per-signal.

CPU time per signal includes starting the process, which for files of a few
seconds is a large share. The summary at the end therefore also times every
tracker on one long file (all signals, repeated --long-repeat times) and on a
0.1 s file (start-up alone).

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

# (label, implementation, algorithm index)
TRACKERS = [("RAPT", "ours", 0), ("SWIPE'", "ours", 1), ("REAPER", "ours", 2), ("DIO", "ours", 3),
            ("Harvest", "ours", 4), ("RAPT", "SPTK 3.9", 0), ("SWIPE'", "SPTK 3.9", 1)]
CONDITIONS = ["clean", "snr20", "white10", "pink10", "hum10", "babble10"]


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


def command_for(implementation, index, base, args, fs):
    if implementation == "ours":
        return [args.pitch_tool, "-a", str(index), "-s", str(args.shift), "-L", str(args.min),
                "-H", str(args.max), base + ".wav"]
    return [args.sptk, "-a", str(index), "-s", str(fs / 1000.0), "-p", str(args.shift),
            "-L", str(args.min), "-H", str(args.max), "-o", "1", base + ".f32"]


def parse(implementation, output):
    if implementation == "ours":
        return [float(v) for v in output.decode().split()]
    return list(struct.unpack("<%df" % (len(output) // 4), output))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build-dir", default=os.path.join(here, "..", "build"))
    parser.add_argument("--sptk", default="/usr/libexec/sptk/bin/pitch")
    parser.add_argument("--shift", type=int, default=32, help="frame shift [samples]")
    parser.add_argument("--min", type=float, default=70.0, help="lowest F0 [Hz]")
    parser.add_argument("--max", type=float, default=800.0, help="highest F0 [Hz]")
    parser.add_argument("--repeat", type=int, default=5, help="runs per CPU time measurement")
    parser.add_argument("--long-repeat", type=int, default=1, help="copies of the corpus in the long file")
    parser.add_argument("--per-signal", action="store_true", help="also print every signal")
    parser.add_argument("--markdown", action="store_true", help="print Markdown tables")
    args = parser.parse_args()

    synth_tool = os.path.join(args.build_dir, "bench", "tarvik_synth")
    args.pitch_tool = os.path.join(args.build_dir, "bench", "tarvik_pitch")
    for tool in (synth_tool, args.pitch_tool, args.sptk):
        if not os.access(tool, os.X_OK):
            sys.exit("missing executable: " + tool)

    fs = 8000.0
    with tempfile.TemporaryDirectory() as work:
        listing = subprocess.run([synth_tool, work, str(args.shift), str(fs)], stdout=subprocess.PIPE, check=True)
        bases = listing.stdout.decode().split()
        results = {}  # (label, implementation) -> (offset, {base: (accuracy per offset, cpu, seconds)})
        for label, implementation, index in TRACKERS:
            per_signal = {}
            for base in bases:
                output, cpu = run_timed(command_for(implementation, index, base, args, fs), args.repeat)
                estimate = parse(implementation, output)
                truth = read_reference(base + ".ref")
                seconds = len(truth) * args.shift / fs
                per_signal[base] = ({o: accuracy(truth, estimate, o) for o in range(-3, 4)}, cpu, seconds)
            # One offset per implementation and tracker: the one with the
            # lowest fine error on the clean signals (glides and vibrato
            # make a misaligned contour show at once).
            clean = [b for b in bases if b.endswith("_clean")]
            offset = min(range(-3, 4), key=lambda o: rates(merge(per_signal[b][0][o] for b in clean))[1])
            results[(label, implementation)] = (offset, per_signal)

        long_base = os.path.join(work, "long")
        seconds_long = concatenate(bases, long_base, args.long_repeat, fs)
        short_base = os.path.join(work, "short")
        concatenate([bases[0]], short_base, 1, fs, limit=int(0.1 * fs))
        timings = {}
        for label, implementation, index in TRACKERS:
            for base, length in ((long_base, "long"), (short_base, "short")):
                timings[(label, implementation, length)] = run_timed(
                    command_for(implementation, index, base, args, fs), args.repeat)[1]

    def row_for(label, implementation, picked):
        offset, per_signal = results[(label, implementation)]
        a = merge(per_signal[b][0][offset] for b in picked)
        cpu = sum(per_signal[b][1] for b in picked)
        seconds = sum(per_signal[b][2] for b in picked)
        gpe, fine, vde = rates(a)
        return [gpe, fine, vde, 1000.0 * cpu / seconds]

    rows = []
    for condition in CONDITIONS:
        picked_all = [b for b in bases if b.endswith("_" + condition)]
        groups = [("all_" + condition, picked_all)]
        if args.per_signal:
            groups += [(os.path.basename(b), [b]) for b in picked_all]
        for signal, picked in groups:
            for label, implementation, _ in TRACKERS:
                rows.append([signal, label + (" (SPTK 3.9)" if implementation != "ours" else "")]
                            + row_for(label, implementation, picked))

    header = ["signals", "tracker", "GPE %", "FPE ct", "VDE %", "CPU ms/s"]
    print("frame shift %d samples at %g Hz, F0 range %g..%g Hz, CPU time averaged over %d runs" %
          (args.shift, fs, args.min, args.max, args.repeat))
    for label, implementation, _ in TRACKERS:
        print("frame offset %s (%s): %+d" % (label, implementation, results[(label, implementation)][0]))
    if args.markdown:
        print("| " + " | ".join(header) + " |")
        print("|" + "---|" * len(header))
        for r in rows:
            print("| " + " | ".join([r[0], r[1]] + ["%.2f" % v for v in r[2:]]) + " |")
    else:
        print("%-20s %-20s" % tuple(header[:2]) + "".join("%10s" % h for h in header[2:]))
        for r in rows:
            print("%-20s %-20s" % (r[0], r[1]) + "".join("%10.2f" % v for v in r[2:]))

    print()
    print("CPU time on one %.1f s file (%d runs) and process start-up (0.1 s file):" %
          (seconds_long, args.repeat))
    summary = ["tracker", "ms/s of audio", "start-up ms"]
    if args.markdown:
        print("| " + " | ".join(summary) + " |")
        print("|" + "---|" * len(summary))
    for label, implementation, _ in TRACKERS:
        name = label + (" (SPTK 3.9)" if implementation != "ours" else "")
        values = [1000.0 * timings[(label, implementation, "long")] / seconds_long,
                  1000.0 * timings[(label, implementation, "short")]]
        if args.markdown:
            print("| " + " | ".join([name] + ["%.2f" % v for v in values]) + " |")
        else:
            print("%-20s" % name + "".join("%16.2f" % v for v in values))


if __name__ == "__main__":
    main()
