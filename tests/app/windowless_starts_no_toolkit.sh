#!/bin/bash
# The program is one executable: a run nobody can see starts no window
# toolkit (no platform plugin opened, no display connected to) and lists no
# serial port; a program copied alone shows its window's half, and nothing
# lying near it is loaded as part of it.
# Usage: windowless_starts_no_toolkit.sh PROGRAM
set -u
program=$1
command -v strace >/dev/null || { echo "SKIP: no strace"; exit 77; }
# The runs connect: in a network namespace of their own, where nothing listens.
unshare -n true 2>/dev/null || { echo "SKIP: cannot make a network namespace"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=../support/checks.sh
. "$(dirname "$0")/../support/checks.sh"
mkdir -p "$work/bin" "$work/home"
cp "$program" "$work/bin/Ostrel_CDMA"
run() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$work/home" \
        XDG_CONFIG_HOME="$work/home" XDG_DATA_HOME="$work/home" "$@"
}

# Displays nobody can see, as the program's environment gives them.
cases=(
    "none|"
    "offscreen|QT_QPA_PLATFORM=offscreen"
    "minimal|QT_QPA_PLATFORM=minimal"
    "xcb without DISPLAY|QT_QPA_PLATFORM=xcb"
    "wayland without its display|QT_QPA_PLATFORM=wayland"
    # Platforms with a screen of their own, or one served to the network
    # (vnc, on port 5900 without a password): nobody is known to look.
    "vnc|QT_QPA_PLATFORM=vnc"
    "vnc beside an X display|QT_QPA_PLATFORM=vnc DISPLAY=:5999"
    "eglfs|QT_QPA_PLATFORM=eglfs"
    "linuxfb|QT_QPA_PLATFORM=linuxfb"
)
for entry in "${cases[@]}"; do
    name=${entry%%|*} variables=${entry#*|}
    echo "== windowless, display: $name"
    trace=$work/trace
    # shellcheck disable=SC2086  # the display's variables are words
    # Bounded: a window left open (as vnc's was, for good) ends at 15 s.
    errors=$(run $variables unshare -n timeout -s KILL 15 strace -f -qq -o "$trace" \
        -e trace=%file,connect,bind "$work/bin/Ostrel_CDMA" host.127.0.0.1 odpoj 2>&1)
    status=$?
    # The run got as far as the router, which cannot be reached here.
    [[ $status == 2 && $errors == *"Vypršel čas spojení"* ]] ||
        fail "$name: ended with $status, said: $errors"
    if grep -qE "plugins/platforms/" "$trace"; then fail "$name: a platform plugin was opened"; fi
    if grep -qE "X11-unix|wayland-" "$trace"; then fail "$name: a display was connected to"; fi
    if grep -qE "^[0-9]+ +bind\(.*AF_INET" "$trace"; then fail "$name: a port was opened"; fi
    if grep -qF /sys/class/tty "$trace"; then fail "$name: the serial ports were listed"; fi
done

echo "== copied alone, with files where a window module used to be looked for"
mkdir -p "$work/lib/ostrel-cdma"
for place in "$work/bin" "$work/lib/ostrel-cdma"; do
    echo "not a library" >"$place/libostrel_cdma_window.so"
done
# A display nobody serves: the window's half tries it, falls back to a
# platform that shows nothing and says so.
display=:$((RANDOM % 1000 + 5000))
[[ ! -e /tmp/.X11-unix/X${display#:} ]] || { echo "display $display exists"; exit 1; }
errors=$(run DISPLAY=$display LD_DEBUG=files "$work/bin/Ostrel_CDMA" 2>&1 >/dev/null)
status=$?
[[ $status == 1 && $errors == *"the display cannot be opened"* ]] ||
    fail "copied alone it ended with $status and said: $(grep -v '^ *[0-9]*:' <<<"$errors")"
loaded=$(grep -F "file=$work/" <<<"$errors" | head -1)
[[ -z $loaded ]] || fail "a file near the program was loaded: $loaded"

checks_done "windowless run"
