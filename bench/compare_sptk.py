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

The trackers take turns on every file (each repetition in another order),
so that the load of a shared machine, which changes from minute to minute,
falls on all of them alike and the CPU times of one run compare fairly.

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


def run_once(command):
    """Runs command once; returns its stdout and the CPU seconds it took."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if result.returncode != 0:
        sys.exit("failed: %s\n%s" % (" ".join(command), result.stderr.decode(errors="replace")))
    return result.stdout, (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def trimmed_mean(times):
    """Average without the fastest and slowest run when there are five or
    more. Process CPU time is counted in scheduler ticks on many kernels, so
    an average of several runs is closer than any single run."""
    times = sorted(times)
    if len(times) >= 5:
        times = times[1:-1]
    return statistics.mean(times)


def run_interleaved(commands, repeat):
    """Runs every command `repeat` times, taking turns (each round in another
    order), so that a change in the load of a shared machine falls on all of
    them alike; returns each one's last stdout and trimmed mean CPU seconds."""
    outputs = [b""] * len(commands)
    times = [[] for _ in commands]
    for r in range(repeat):
        order = list(range(len(commands)))
        shift = r % len(order)
        order = order[shift:] + order[:shift]
        if r % 2:
            order.reverse()
        for k in order:
            outputs[k], cpu = run_once(commands[k])
            times[k].append(cpu)
    return outputs, [trimmed_mean(t) for t in times]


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
    if implementation in ("ours", "other build"):
        tool = args.pitch_tool if implementation == "ours" else args.other_pitch_tool
        return [tool, "-a", str(index), "-s", str(args.shift), "-L", str(args.min),
                "-H", str(args.max), base + ".wav"]
    return [args.sptk, "-a", str(index), "-s", str(fs / 1000.0), "-p", str(args.shift),
            "-L", str(args.min), "-H", str(args.max), "-o", "1", base + ".f32"]


def parse(implementation, output):
    if implementation in ("ours", "other build"):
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
    parser.add_argument("--other-pitch-tool", metavar="PATH",
                        help="also time and score RAPT by this tarvik_pitch (another build, e.g. before a change)")
    parser.add_argument("--only", action="append", metavar="TRACKER",
                        help='run only this tracker, e.g. "RAPT (ours)" or "RAPT (SPTK 3.9)" (repeatable)')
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
        candidates = TRACKERS + ([("RAPT", "other build", 0)] if args.other_pitch_tool else [])
        trackers = [t for t in candidates if not args.only or t[0] + " (" + t[1] + ")" in args.only]
        per_signal = {(label, implementation): {} for label, implementation, _ in trackers}
        for base in bases:
            truth = read_reference(base + ".ref")
            seconds = len(truth) * args.shift / fs
            commands = [command_for(implementation, index, base, args, fs) for _, implementation, index in trackers]
            outputs, cpus = run_interleaved(commands, args.repeat)
            for (label, implementation, _), output, cpu in zip(trackers, outputs, cpus):
                estimate = parse(implementation, output)
                per_signal[(label, implementation)][base] = (
                    {o: accuracy(truth, estimate, o) for o in range(-3, 4)}, cpu, seconds)
        results = {}  # (label, implementation) -> (offset, {base: (accuracy per offset, cpu, seconds)})
        for label, implementation, _ in trackers:
            signals = per_signal[(label, implementation)]
            # One offset per implementation and tracker: the one with the
            # lowest fine error on the clean signals (glides and vibrato
            # make a misaligned contour show at once).
            clean = [b for b in bases if b.endswith("_clean")]
            offset = min(range(-3, 4), key=lambda o: rates(merge(signals[b][0][o] for b in clean))[1])
            results[(label, implementation)] = (offset, signals)

        long_base = os.path.join(work, "long")
        seconds_long = concatenate(bases, long_base, args.long_repeat, fs)
        short_base = os.path.join(work, "short")
        concatenate([bases[0]], short_base, 1, fs, limit=int(0.1 * fs))
        timings = {}
        for base, length in ((long_base, "long"), (short_base, "short")):
            commands = [command_for(implementation, index, base, args, fs) for _, implementation, index in trackers]
            for (label, implementation, _), cpu in zip(trackers, run_interleaved(commands, args.repeat)[1]):
                timings[(label, implementation, length)] = cpu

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
            for label, implementation, _ in trackers:
                rows.append([signal, label + ("" if implementation == "ours" else " (" + implementation + ")")]
                            + row_for(label, implementation, picked))

    header = ["signals", "tracker", "GPE %", "FPE ct", "VDE %", "CPU ms/s"]
    print("frame shift %d samples at %g Hz, F0 range %g..%g Hz, CPU time averaged over %d runs" %
          (args.shift, fs, args.min, args.max, args.repeat))
    for label, implementation, _ in trackers:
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
    for label, implementation, _ in trackers:
        name = label + ("" if implementation == "ours" else " (" + implementation + ")")
        values = [1000.0 * timings[(label, implementation, "long")] / seconds_long,
                  1000.0 * timings[(label, implementation, "short")]]
        if args.markdown:
            print("| " + " | ".join([name] + ["%.2f" % v for v in values]) + " |")
        else:
            print("%-20s" % name + "".join("%16.2f" % v for v in values))

    ours, sptk = ("RAPT", "ours"), ("RAPT", "SPTK 3.9")
    if ours in results and sptk in results:
        print()
        print("CPU of our RAPT over SPTK 3.9's RAPT, same run:")
        for condition in CONDITIONS:
            picked = [b for b in bases if b.endswith("_" + condition)]
            print("  %-8s %.2f" % (condition, row_for("RAPT", "ours", picked)[3] / row_for("RAPT", "SPTK 3.9", picked)[3]))
        print("  %-8s %.2f" % ("all", row_for("RAPT", "ours", bases)[3] / row_for("RAPT", "SPTK 3.9", bases)[3]))
        print("  %-8s %.2f" % ("long", timings[("RAPT", "ours", "long")] / timings[("RAPT", "SPTK 3.9", "long")]))


if __name__ == "__main__":
    main()
