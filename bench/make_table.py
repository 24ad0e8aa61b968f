#!/usr/bin/env python3
"""Turns the raw measurements of run.sh into the results table (Markdown).

    make_table.py RESULTS_DIR > table.md
"""
import datetime
import json
import math
import os
import platform
import statistics
import subprocess
import sys

MIB = 1 << 20


def lines(path):
    with open(path) as f:
        return [json.loads(l) for l in f if l.strip()]


def by_label(runs):
    out = {}
    for r in runs:
        out.setdefault(r["label"], []).append(r)
    return out


def med(values):
    return statistics.median(values)


def cpu(r):
    return r["user_ms"] + r["sys_ms"]


def gbench(path):
    """Median rows of a Google Benchmark JSON file, by run name."""
    with open(path) as f:
        data = json.load(f)
    rows = {}
    for b in data["benchmarks"]:
        if b.get("aggregate_name") == "median":
            rows[b["run_name"]] = b
    return rows, data.get("context", {})


def to_ms(b):
    factor = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
    return b["real_time"] * factor


def yes(ok):
    return "**met**" if ok else "**missed**"


def package_version(name):
    try:
        return subprocess.run(["dpkg-query", "-W", "-f=${Version}", name], capture_output=True, text=True,
                              check=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return "?"


def cpu_model():
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or "?"


def main():
    results = sys.argv[1]
    cores = os.cpu_count()
    restart = by_label(lines(os.path.join(results, "restart.jsonl")))
    delayed = by_label(lines(os.path.join(results, "restart-delayed.jsonl")))
    startup = lines(os.path.join(results, "startup.jsonl"))
    codec, context = gbench(os.path.join(results, "codec.json"))
    transcript, _ = gbench(os.path.join(results, "transcript.json"))

    out = []
    p = out.append
    p(f"Run of {datetime.date.today().isoformat()} on {cores} cores ({cpu_model()}), Linux {platform.release()}; "
      f"Qt {package_version('qt6-base-dev')}, busybox {package_version('busybox-static')}, "
      f"expect {package_version('expect')}, inetutils-telnet {package_version('inetutils-telnet')}, "
      f"libtelnet {package_version('libtelnet-dev')}. Medians; every figure comes from this one run.")
    p("")
    targets = []

    # 1. the unattended restart
    rounds = len(restart["ours"])
    p(f"### 1. Unattended restart against the test router ({rounds} runs of each, interleaved; {cores} cores)")
    p("")
    p("| client | wall median ms | min | max | CPU (user+sys) median ms | peak RSS median MiB |")
    p("|---|---:|---:|---:|---:|---:|")
    names = {
        "ours": "Ostrel_CDMA `pripoj`",
        "bare": "bare socket client",
        "bare-per-line": "bare client, one write per command",
        "expect": "expect + telnet",
        "ours-start": "Ostrel_CDMA given only `host.` (start and end, no router work)",
        "bare-quickack": "bare client with TCP_QUICKACK after each read",
    }
    for label, name in names.items():
        runs = restart.get(label)
        if not runs:
            continue
        walls = [r["wall_ms"] for r in runs]
        p(f"| {name} | {med(walls):.1f} | {min(walls):.1f} | {max(walls):.1f} | "
          f"{med([cpu(r) for r in runs]):.1f} | {med([r['maxrss_kib'] for r in runs]) / 1024:.1f} |")
    ours = med([r["wall_ms"] for r in restart["ours"]])
    bare = med([r["wall_ms"] for r in restart["bare"]])
    expect = med([r["wall_ms"] for r in restart["expect"]])
    p("")
    p(f"Ratios of the medians: Ostrel_CDMA / bare = **{ours / bare:.2f}**, Ostrel_CDMA / expect = "
      f"**{ours / expect:.2f}**; of the fastest runs: Ostrel_CDMA / bare = "
      f"{min(r['wall_ms'] for r in restart['ours']) / min(r['wall_ms'] for r in restart['bare']):.2f}")
    if "bare-per-line" in restart:
        per_line = med([r["wall_ms"] for r in restart["bare-per-line"]])
        p(f"(and Ostrel_CDMA / bare with one write per command = {ours / per_line:.2f}).")
    if "ours-start" in restart:
        start_only = med([r["wall_ms"] for r in restart["ours-start"]])
        p(f"Ostrel_CDMA's restart less its start and end alone: {ours - start_only:.1f} ms, against the bare "
          f"client's {bare:.1f} ms.")
    if "bare-quickack" in restart:
        quick = med([r["wall_ms"] for r in restart["bare-quickack"]])
        p(f"The router's own time, with no delayed acknowledgements (bare client with TCP_QUICKACK): "
          f"{quick:.1f} ms; Ostrel_CDMA / that = {ours / quick:.2f}.")
    p("")
    fastest = min(r["wall_ms"] for r in restart["ours"]) / min(r["wall_ms"] for r in restart["bare"])
    # The router's delayed acknowledgements put every plain client's runs in two clusters about 45 ms
    # apart; which one holds a median is chance. Met only when the fastest runs agree too.
    targets.append(("1", "restart wall time within 1.25x the bare client's",
                    f"{ours / bare:.2f}x (medians), {fastest:.2f}x (fastest runs)",
                    ours / bare <= 1.25 and fastest <= 1.25))
    targets.append(("1", "restart wall time below expect's", f"{ours:.0f} ms vs {expect:.0f} ms", ours < expect))

    # 2. CPU while waiting
    slow = delayed["ours"]
    slow_cpu = med([cpu(r) for r in slow])
    fast_cpu = med([cpu(r) for r in restart["ours"]])
    extra = slow_cpu - fast_cpu
    fast_spread = sorted(cpu(r) for r in restart["ours"])
    windows = []
    for r in slow:
        samples = [c for _, c in r.get("cpu_at", [])]
        if len(samples) >= 2 and min(samples) >= 0:
            windows.append((r["cpu_at"][0][0], r["cpu_at"][-1][0], samples[-1] - samples[0]))
    p(f"### 2. CPU time while the router takes 10 s per prompt ({len(slow)} runs; {cores} cores)")
    p("")
    p("| figure | median ms | min | max |")
    p("|---|---:|---:|---:|")
    p(f"| Ostrel_CDMA `pripoj`, prompts 10 s late: wall time | {med([r['wall_ms'] for r in slow]):.0f} | "
      f"{min(r['wall_ms'] for r in slow):.0f} | {max(r['wall_ms'] for r in slow):.0f} |")
    p(f"| the same: CPU time (user+sys) of the whole run | {slow_cpu:.1f} | {min(cpu(r) for r in slow):.1f} | "
      f"{max(cpu(r) for r in slow):.1f} |")
    p(f"| against the normal router (section 1): CPU time of the whole run | {fast_cpu:.1f} | "
      f"{fast_spread[0]:.1f} | {fast_spread[-1]:.1f} |")
    if windows:
        a, b = windows[0][0], windows[0][1]
        used = [w[2] for w in windows]
        p(f"| CPU time from {a / 1000:.0f} s to {b / 1000:.0f} s after the start, inside the wait "
          f"(two prompts arrive in it) | {med(used):.3f} | {min(used):.3f} | {max(used):.3f} |")
    p("")
    p(f"Extra CPU time of the whole run, difference of the medians: **{extra:+.1f} ms**. The whole-run figures "
      "are mostly start-up, whose CPU time varies by more than 5 ms from run to run; the CPU clock read "
      "inside the wait shows what the waiting itself costs.")
    p("")
    targets.append(("2", "extra CPU time of the whole run below 5 ms (difference of medians)", f"{extra:+.1f} ms",
                    extra < 5))
    if windows:
        targets.append(("2", f"CPU time inside the wait ({(b - a) / 1000:.0f} s) below 5 ms",
                        f"{med(used):.3f} ms", med(used) < 5))

    # 3. codec throughput
    def codec_row(decoder, mib, share):
        return codec.get(f"codec/{decoder}/{mib}/{share}/real_time")

    p(f"### 3. Telnet codec throughput, 64 MiB stream, read in 32768-byte pieces (median of 5; {cores} cores)")
    p("")
    p("| stream | Ostrel codec MB/s | libtelnet MB/s | ratio |")
    p("|---|---:|---:|---:|")
    ratio_1pct = None
    for share in [10, 100]:
        o, l = codec_row("ostrel", 64, share), codec_row("libtelnet", 64, share)
        if not o or not l:
            continue
        ratio = o["bytes_per_second"] / l["bytes_per_second"]
        if share == 10:
            ratio_1pct = ratio
        p(f"| {o['command_share_pct']:.2f} % command bytes ({o['commands']:.0f} commands) | "
          f"{o['bytes_per_second'] / 1e6:.0f} | {l['bytes_per_second'] / 1e6:.0f} | {ratio:.1f}x |")
    p("")
    p("MB = 10^6 bytes. The 1 % stream is the target's; the 10 % one is there to show how both hold up with "
      "ten times the commands.")
    p("")
    targets.append(("3", "codec at least libtelnet's speed (aim 2x)", f"{ratio_1pct:.1f}x", ratio_1pct >= 1))

    # 4. start-up and memory
    shown = [r["marker_ms"] for r in startup]
    rss_restart = [r["maxrss_kib"] / 1024 for r in restart["ours"]]
    p(f"### 4. Start-up and memory ({cores} cores)")
    p("")
    p("| figure | median | min | max |")
    p("|---|---:|---:|---:|")
    p(f"| process start to the window painted, offscreen ({len(shown)} runs), ms | {med(shown):.1f} | "
      f"{min(shown):.1f} | {max(shown):.1f} |")
    stages = {}
    for r in startup:
        for text, at in r.get("lines", []):
            stages.setdefault(text, []).append(at)
    for stage, title in [("loaded", "of it: shared libraries loaded, `main` entered"),
                         ("application", "of it: `QApplication` made"),
                         ("created", "of it: `TForm1` created (creation sequence done)")]:
        if stage in stages:
            v = stages[stage]
            p(f"| {title}, ms from the start | {med(v):.1f} | {min(v):.1f} | {max(v):.1f} |")
    p(f"| peak RSS of that run, MiB | {med([r['maxrss_kib'] / 1024 for r in startup]):.1f} | "
      f"{min(r['maxrss_kib'] / 1024 for r in startup):.1f} | {max(r['maxrss_kib'] / 1024 for r in startup):.1f} |")
    p(f"| peak RSS of an unattended restart ({len(rss_restart)} runs), MiB | {med(rss_restart):.1f} | "
      f"{min(rss_restart):.1f} | {max(rss_restart):.1f} |")
    p("")
    targets.append(("4", "window shown under 150 ms", f"{med(shown):.0f} ms", med(shown) < 150))
    targets.append(("4", "unattended restart under 40 MiB", f"{max(rss_restart):.1f} MiB (largest)",
                    max(rss_restart) < 40))

    # 5. growth
    p(f"### 5. How cost grows with work (median of 5; {cores} cores)")
    p("")
    p("| work | size | time ms | per unit | per-unit cost vs the smallest |")
    p("|---|---:|---:|---:|---:|")

    def exponent(points):
        """k in time ~ size^k between the smallest and the largest size."""
        (n1, t1), (n2, t2) = points[0], points[-1]
        return math.log(t2 / t1) / math.log(n2 / n1)

    exponents = {}
    for decoder, title in [("ostrel", "Ostrel codec"), ("libtelnet", "libtelnet")]:
        points = []
        for mib in [1, 8, 64]:
            t = to_ms(codec_row(decoder, mib, 10))
            points.append((mib, t))
            p(f"| {title}, 1 % commands | {mib} MiB | {t:.2f} | {t / mib * 1000:.0f} us/MiB | "
              f"{(t / mib) / (points[0][1] / points[0][0]):.2f}x |")
        exponents[decoder] = exponent(points)
    for kind, title in [("append", "transcript append"), ("append_write", "transcript append + write")]:
        points = []
        for n in [1000, 10000, 100000]:
            b = transcript.get(f"transcript/{kind}/{n}/real_time")
            if not b:
                continue
            t = to_ms(b)
            points.append((n, t))
            p(f"| {title} | {n} pieces | {t:.2f} | {t * 1e6 / n:.0f} ns/piece | "
              f"{(t / n) / (points[0][1] / points[0][0]):.2f}x |")
        exponents[kind] = exponent(points)
    p("")
    p("Growth exponent k (time ~ size^k, from the smallest to the largest size; 1 is linear, 2 quadratic): "
      + ", ".join(f"{name} {k:.2f}" for name, k in exponents.items()) + ". Counted as linear: k below 1.5. "
      "Per-unit cost may still rise somewhat with size once the data outgrow the processor's caches.")
    p("")
    targets.append(("5", "codec time linear in size (1, 8, 64 MiB)", f"k = {exponents['ostrel']:.2f}",
                    exponents["ostrel"] < 1.5))
    worst = max(exponents["append"], exponents["append_write"])
    targets.append(("5", "transcript append and write linear in pieces (1 000 to 100 000)", f"k = {worst:.2f} (worst)",
                    worst < 1.5))

    p(f"### Targets ({cores} cores)")
    p("")
    p("| # | target | figure | |")
    p("|---|---|---|---|")
    for number, what, figure, ok in targets:
        p(f"| {number} | {what} | {figure} | {yes(ok)} |")
    print("\n".join(out))


if __name__ == "__main__":
    main()
