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
    p("| client | what it does | wall median ms | min | max | CPU (user+sys) median ms | peak RSS median MiB |")
    p("|---|---|---:|---:|---:|---:|---:|")
    contenders = {
        "bare-quickack": ("bare client with TCP_QUICKACK, answering at once (the yardstick)",
                          "blocking socket, TCP_NODELAY, TCP_QUICKACK re-armed after every read; answers the "
                          "user name, the password and the shell prompt (the three lines in one write) as soon "
                          "as a read shows the question, then hangs up at the third prompt after the lines: the "
                          "router's own time"),
        "ours": ("Ostrel_CDMA `pripoj`",
                 "the program as a scheduler starts it (no display): one executable, Qt Gui and Widgets loaded "
                 "but none of them started, settings, login fields without a window on a `QCoreApplication`, no transcript, "
                 "`QTcpSocket` with TCP_NODELAY and a quick ACK after every read, answers a question ending the "
                 "router's open line at once (the user name at \"login:\", the password at \"password:\", the "
                 "three lines at the shell prompt after them), each line its own write, its action ended at the "
                 "first prompt after them, waits until the shell has taken the last line (its echo and a "
                 "prompt), exits"),
        "ours-start": ("Ostrel_CDMA given only `host.`",
                       "the same start and end with no router work (sets the field and exits)"),
        "bare": ("bare socket client", "the yardstick without TCP_QUICKACK: meets the router's delayed-ACK pauses"),
        "bare-per-line": ("bare client, one write per command", "the same, each line its own write"),
        "expect": ("expect + telnet", "expect drives inetutils telnet on a pseudo-terminal, waiting for each "
                   "prompt before the next line and answering it at once"),
        "windowless-widgets": ("window-less run, Gui and Widgets loaded (probe)",
                               "`windowless_restart_widgets`: the program's own window-less run on a "
                               "`QCoreApplication`, no window, no transcript; linked to Gui and Widgets as one "
                               "executable with its window would be, unused"),
        "windowless-core": ("window-less run, Core and Network only (probe)",
                            "`windowless_restart_core`: the same without Gui and Widgets"),
    }
    for label, (name, does) in contenders.items():
        runs = restart.get(label)
        if not runs:
            continue
        walls = [r["wall_ms"] for r in runs]
        p(f"| {name} | {does} | {med(walls):.1f} | {min(walls):.1f} | {max(walls):.1f} | "
          f"{med([cpu(r) for r in runs]):.1f} | {med([r['maxrss_kib'] for r in runs]) / 1024:.1f} |")
    ours = med([r["wall_ms"] for r in restart["ours"]])
    quick = med([r["wall_ms"] for r in restart["bare-quickack"]])
    bare = med([r["wall_ms"] for r in restart["bare"]])
    expect = med([r["wall_ms"] for r in restart["expect"]])
    fastest = min(r["wall_ms"] for r in restart["ours"]) / min(r["wall_ms"] for r in restart["bare-quickack"])
    ours_cpu = med([cpu(r) for r in restart["ours"]])
    start_only = med([r["wall_ms"] for r in restart["ours-start"]])
    p("")
    p(f"Headline: restart time {ours:.1f} ms, ratio to the client answering at once ({quick:.1f} ms) = "
      f"**{ours / quick:.2f}** (medians; {fastest:.2f} of the fastest runs); ratio to expect + telnet "
      f"({expect:.1f} ms) **{ours / expect:.2f}**; the program's CPU time **{ours_cpu:.1f} ms**. Against the "
      f"bare client without quick ACKs {ours / bare:.2f}.")
    dialogue = ours - start_only
    p(f"Where Ostrel_CDMA's {ours:.1f} ms go: start and end {start_only:.1f} ms (the \"only `host.`\" row), "
      f"the dialogue {dialogue:.1f} ms (the difference of the medians), "
      f"{abs(dialogue - quick):.1f} ms {'more' if dialogue >= quick else 'less'} than the router's own "
      f"{quick:.1f} ms (the client answering at once).")
    p("")
    targets.append(("1", "unattended restart within 1.5x the quick-ack bare client answering at once (aim 1.25x)",
                    f"{ours / quick:.2f}x (medians), {fastest:.2f}x (fastest runs)", ours / quick <= 1.5))
    targets.append(("1", "CPU time of the whole unattended restart at most 15 ms", f"{ours_cpu:.1f} ms (median)",
                    ours_cpu <= 15))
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
      f"are mostly start-up, whose CPU time varied from {fast_spread[0]:.1f} to {fast_spread[-1]:.1f} ms over "
      f"section 1's runs; the CPU clock read inside the wait shows what the waiting itself costs.")
    p("")
    if windows:
        targets.append(("2", f"CPU time inside the wait ({(b - a) / 1000:.0f} s) below 1 ms",
                        f"{med(used):.3f} ms", med(used) < 1))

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

    def row(title, values, digits=1):
        p(f"| {title} | {med(values):.{digits}f} | {min(values):.{digits}f} | {max(values):.{digits}f} |")

    row(f"process start to the window painted, offscreen ({len(shown)} runs), ms", shown)
    stages = {}
    for r in startup:
        for text, at in r.get("lines", []):
            stages.setdefault(text, []).append(at)
    for stage, title in [("loaded", "of it: shared libraries loaded, `main` entered"),
                         ("application", "of it: `QApplication` made"),
                         ("fonts", "of it: fonts set up (fontconfig, font database, first font)"),
                         ("created", "of it: `MainWindow` created (creation sequence done)")]:
        if stage in stages:
            row(f"{title}, ms from the start", stages[stage])
    row("peak RSS of that run, MiB", [r["maxrss_kib"] / 1024 for r in startup])
    row(f"peak RSS of an unattended restart ({len(rss_restart)} runs), MiB", rss_restart)
    hostile = by_label(lines(os.path.join(results, "hostile.jsonl")))
    rss_flood = [r["maxrss_kib"] / 1024 for r in hostile["flood ours"]]
    row(f"peak RSS of an unattended restart through a 50 MB flood ({len(rss_flood)} runs), MiB", rss_flood)
    row("the same: wall time, ms", [r["wall_ms"] for r in hostile["flood ours"]], 0)
    for client, title in [("windowless-widgets", "window-less run, Gui and Widgets loaded (probe)"),
                          ("windowless-core", "window-less run, Core only (probe)")]:
        if f"flood {client}" in hostile:
            row(f"the same, {title}, MiB", [r["maxrss_kib"] / 1024 for r in hostile[f"flood {client}"]])
    if "endless-subnegotiation ours" in hostile:
        runs = hostile["endless-subnegotiation ours"]
        row(f"peak RSS of an unattended restart through 8 MB of sub-negotiation without its end "
            f"({len(runs)} runs), MiB", [r["maxrss_kib"] / 1024 for r in runs])
    p("")
    targets.append(("4", "window shown at most 100 ms after the start", f"{med(shown):.0f} ms", med(shown) <= 100))
    targets.append(("4", "peak RSS of an unattended restart at most 20 MiB", f"{max(rss_restart):.1f} MiB (largest)",
                    max(rss_restart) <= 20))
    targets.append(("4", "peak RSS of an unattended restart through a 50 MB flood at most 40 MiB",
                    f"{max(rss_flood):.1f} MiB (largest)", max(rss_flood) <= 40))

    # the window's transcript through floods
    floods = lines(os.path.join(results, "transcript-flood.jsonl"))
    p(f"The window's transcript (`transcript_flood`: pieces of 1 to 32768 bytes into a buffer of the default "
      f"limit, {floods[0]['limit'] / MIB:.0f} MiB):")
    p("")
    p("| flood MB | kept MiB | memory growth MiB (peak less before) | growth / limit |")
    p("|---:|---:|---:|---:|")
    worst = 0.0
    for size in sorted({f["offered"] // 1_000_000 for f in floods}):
        same = [f for f in floods if f["offered"] // 1_000_000 == size]
        growth = max((f["peak_kib"] - f["rss_before_kib"]) * 1024 for f in same)
        worst = max(worst, growth / same[0]["limit"])
        p(f"| {size} | {same[0]['kept'] / MIB:.1f} | {growth / MIB:.1f} | {growth / same[0]['limit']:.3f} |")
    p("")
    targets.append(("4", "the window's transcript through an endless flood within its limit plus 10 %",
                    f"{worst:.3f}x the limit (largest growth)", worst <= 1.1))

    libraries = by_label(lines(os.path.join(results, "libraries.jsonl")))
    p(f"Libraries ({len(libraries['core-exit'])} runs each; `libraries_probe_*`, offscreen):")
    p("")
    p("| what is loaded and done | wall median ms | CPU median ms | peak RSS median MiB |")
    p("|---|---:|---:|---:|")
    for label, title in [("ostrel-help", "Ostrel_CDMA `--help`: its libraries, nothing made"),
                         ("core-exit", "Qt Core, Network, SerialPort only; ends in `main`"),
                         ("widgets-exit", "the same and Gui and Widgets (as the program links them); ends in `main`"),
                         ("core-app", "Core, Network, SerialPort: `QCoreApplication` and a socket made"),
                         ("widgets-app", "the same with Gui and Widgets loaded (unused)")]:
        runs = libraries.get(label)
        if runs:
            p(f"| {title} | {med([r['wall_ms'] for r in runs]):.1f} | {med([cpu(r) for r in runs]):.1f} | "
              f"{med([r['maxrss_kib'] for r in runs]) / 1024:.1f} |")
    p("")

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

    # the unattended run's goals for the program and for the window-less probes
    def unattended_goals(label):
        runs = restart.get(label)
        floods = hostile.get(f"flood {label}")
        if not runs or not floods:
            return None
        wall = med([r["wall_ms"] for r in runs])
        used = med([cpu(r) for r in runs])
        rss = max(r["maxrss_kib"] / 1024 for r in runs)
        flood = max(r["maxrss_kib"] / 1024 for r in floods)
        return [(f"{wall / quick:.2f}x", wall / quick <= 1.5), (f"{used:.1f} ms", used <= 15),
                (f"{rss:.1f} MiB", rss <= 20), (f"{flood:.1f} MiB", flood <= 40)]

    columns = [(label, title) for label, title in [
        ("ours", "Ostrel_CDMA"), ("windowless-widgets", "window-less, Gui and Widgets loaded (probe)"),
        ("windowless-core", "window-less, Core only (probe)")] if unattended_goals(label)]
    p(f"### The unattended run's goals: the program beside the window-less probes ({cores} cores)")
    p("")
    p("| goal | " + " | ".join(title for _, title in columns) + " |")
    p("|---|" + "---|" * len(columns))
    figures = [unattended_goals(label) for label, _ in columns]
    for i, goal in enumerate(["wall time at most 1.5x the quick-ack bare client answering at once "
                              "(medians; aim 1.25x)",
                              "CPU time of the whole run at most 15 ms (median)",
                              "peak RSS at most 20 MiB (largest)",
                              "peak RSS through a 50 MB flood at most 40 MiB (largest)"]):
        p(f"| {goal} | " + " | ".join(f"{f[i][0]} {yes(f[i][1])}" for f in figures) + " |")
    p("")

    p(f"### Targets ({cores} cores)")
    p("")
    p("| # | target | figure | |")
    p("|---|---|---|---|")
    for number, what, figure, ok in targets:
        p(f"| {number} | {what} | {figure} | {yes(ok)} |")
    print("\n".join(out))


if __name__ == "__main__":
    main()
