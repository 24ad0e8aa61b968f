# shellcheck shell=bash
# Sourced by the bench's scripts: a home of the run's own (removed at exit),
# with config/ and a private runtime/ folder, as a scheduler's run has.
#   home                      that folder
#   as_scheduler COMMAND...   runs COMMAND as a scheduler starts it: no
#                             display, that home
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/config" "$home/runtime"
chmod 700 "$home/runtime"
as_scheduler() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$home" XDG_CONFIG_HOME="$home/config" \
        XDG_RUNTIME_DIR="$home/runtime" "$@"
}
