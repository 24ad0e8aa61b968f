#!/bin/bash
# Builds the benchmarks, runs them all in one go and writes the results table.
#   bench/run.sh [--rounds N] [--delayed-rounds N] [--build DIR]
# Needs root (the router runs in network namespaces) and the packages listed
# in bench/README.md. Takes about eight minutes: the runs against the router
# whose prompts come 10 s late and through an endless sub-negotiation take
# 30 s each.
# Results go to BUILD/bench-results/: the raw measurements and table.md.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=$root/build-bench
rounds=15
delayed_rounds=5

while (($#)); do
    case $1 in
        --rounds) rounds=$2; shift 2 ;;
        --delayed-rounds) delayed_rounds=$2; shift 2 ;;
        --build) build=$2; shift 2 ;;
        -h|--help) sed -n '2,7s/^# \{0,1\}//p' "$0"; exit 0 ;;
        *) echo "run.sh: unknown option '$1'" >&2; exit 2 ;;
    esac
done
((EUID == 0)) || { echo "run.sh: needs root for the router's network namespaces" >&2; exit 1; }
for tool in expect telnet python3; do
    command -v "$tool" >/dev/null || { echo "run.sh: '$tool' is missing (see bench/README.md)" >&2; exit 1; }
done

step() { printf '\n== %s\n' "$*" >&2; }

step "build ($build)"
(cd "$root" && cmake --preset bench -B "$build" >/dev/null)
cmake --build "$build" --target bench_all --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-8}" >/dev/null

results=$build/bench-results
rm -rf "$results"
mkdir -p "$results"
with_router=$root/tests/e2e/router/with_router.sh

step "restart against the router: $rounds rounds of each client"
"$with_router" -- "$here/router_rounds.sh" "$build" "$rounds" "$results/restart.jsonl" \
    ours bare bare-per-line expect ours-start bare-quickack windowless-widgets windowless-core

step "restart against the router whose prompts come 10 s late: $delayed_rounds rounds"
# The commands go out within the first second and the last prompt comes after
# 30 s: the CPU clock is read at 2 s and at 29 s, inside the wait.
MEASURE_OPTIONS="--cpu-at 2000 --cpu-at 29000" \
    "$with_router" --prompt-delay 10 -- "$here/router_rounds.sh" "$build" "$delayed_rounds" \
    "$results/restart-delayed.jsonl" ours

step "unattended restart through a 50 MB flood and an endless sub-negotiation: $delayed_rounds rounds each"
with_hostile_router=$root/tests/faults/with_hostile_router.sh
# The endless one ends only at the wait's limit (30 s a run): the program alone.
for scenario in "flood ours windowless-widgets windowless-core" "endless-subnegotiation ours"; do
    read -r name clients <<<"$scenario"
    # shellcheck disable=SC2086 # the clients are words
    "$with_hostile_router" "$build/tests/faults/hostile_router" "$name" -- \
        "$here/hostile_rounds.sh" "$build" "$delayed_rounds" "$results/hostile.jsonl" "$name" $clients
done

step "the window's transcript through a 50 MB flood and an endless one (256 MB)"
for megabytes in 50 256 50 256 50 256; do
    "$build/bench/transcript_flood" "$megabytes" >>"$results/transcript-flood.jsonl"
done

# shellcheck source=scheduler_home.sh
source "$here/scheduler_home.sh"

step "libraries: the program's, and a window-less run's with and without Gui and Widgets: $rounds rounds"
for ((i = 0; i <= rounds; i++)); do
    for probe in "ostrel-help $build/Ostrel_CDMA --help" \
        "core-exit $build/bench/libraries_probe_core --exit" \
        "widgets-exit $build/bench/libraries_probe_widgets --exit" \
        "core-app $build/bench/libraries_probe_core" \
        "widgets-app $build/bench/libraries_probe_widgets"; do
        read -r label command <<<"$probe"
        # shellcheck disable=SC2086 # the command is words
        line=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen HOME="$home" \
            XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/runtime" \
            "$build/bench/measure_run" --label "$label" -- $command)
        ((i > 0)) && echo "$line" >>"$results/libraries.jsonl"   # the first warms the caches
    done
done

step "start-up to the window shown (offscreen): $rounds runs"
for ((i = 0; i <= rounds; i++)); do
    line=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen HOME="$home" XDG_CONFIG_HOME="$home/config" \
        XDG_RUNTIME_DIR="$home/runtime" "$build/bench/measure_run" --label startup --marker shown -- \
        "$build/bench/startup_probe")
    ((i > 0)) && echo "$line" >>"$results/startup.jsonl"   # the first warms the caches
done

step "Telnet codec beside libtelnet"
"$build/bench/bench_codec" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_out="$results/codec.json" --benchmark_out_format=json >&2

step "transcript append and write"
"$build/bench/bench_transcript" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_out="$results/transcript.json" --benchmark_out_format=json >&2

step "table"
python3 "$here/make_table.py" "$results" >"$results/table.md"
cat "$results/table.md"
