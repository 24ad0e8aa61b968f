#!/bin/sh
# Builds the fuzz targets (the fuzz preset: clang, libFuzzer, ASan, UBSan)
# into build-fuzz/ and runs them.
#   fuzz/run.sh build                     build only
#   fuzz/run.sh TARGET SECONDS [ARGS...]  fuzz TARGET from its committed seeds
#   fuzz/run.sh all SECONDS               each target in turn, SECONDS each
# TARGET is one of: telnet_codec login_dialogue shell_progress split_param
# settings_file protected_password. New inputs go to build-fuzz/corpus/TARGET, never into
# the committed seeds; a crash is saved as build-fuzz/crash-TARGET-*.
# Extra ARGS go to libFuzzer, e.g. -runs=10000000 -jobs=8 -workers=8.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${OSTREL_FUZZ_BUILD:-$root/build-fuzz}
targets="telnet_codec login_dialogue shell_progress split_param settings_file protected_password"

# Quiet when it works; the whole log when it does not. CTest's short runs
# (OSTREL_FUZZ_BUILD set) find the targets built already.
build_all() {
  [ -n "${OSTREL_FUZZ_BUILD:-}" ] && return
  mkdir -p "$build"
  if ! (cd "$root" && cmake --preset fuzz && cmake --build --preset fuzz) >"$build/build.log" 2>&1; then
    cat "$build/build.log" >&2
    exit 1
  fi
}

# Longer inputs reach the codec's give-up of a sub-negotiation (4096 bytes)
# and the settings' long values.
max_len() {
  case $1 in
    telnet_codec) echo 12000 ;;
    settings_file) echo 8192 ;;
    *) echo 4096 ;;
  esac
}

run_one() {
  target=$1 seconds=$2
  shift 2
  case " $targets " in *" $target "*) ;; *) echo "fuzz/run.sh: unknown target '$target'" >&2; exit 2 ;; esac
  work=$build/corpus/$target
  mkdir -p "$work"
  # UBSan findings abort (the fuzz preset); leaks are reported at exit.
  ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1} \
  UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
    "$build/${target}_fuzz" -max_total_time="$seconds" -max_len="$(max_len "$target")" \
      -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$build/crash-$target-" "$@" "$work" "$here/corpus/$target"
}

case ${1:-} in
  build) build_all ;;
  all)
    [ $# -eq 2 ] || { echo "usage: fuzz/run.sh all SECONDS" >&2; exit 2; }
    build_all
    for target in $targets; do run_one "$target" "$2"; done ;;
  ""|-h|--help) sed -n '2,11s/^# \{0,1\}//p' "$0" ;;
  *)
    [ $# -ge 2 ] || { echo "usage: fuzz/run.sh TARGET SECONDS [ARGS...]" >&2; exit 2; }
    build_all
    run_one "$@" ;;
esac
