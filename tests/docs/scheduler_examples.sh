#!/bin/bash
# The README's scheduler examples, read out of README.md and run as written
# against the test router: the login is typed into the window and stored by
# closing it, then the crontab line's command runs as cron runs it, and the
# systemd user timer is enabled with the README's command in a user manager
# of the test's own, which then starts the service the timer starts. Each run
# must end with status 0 and restart the router's dial-up.
#   scheduler_examples.sh PROGRAM README    (run by with_router.sh)
# The examples call /usr/bin/Ostrel_CDMA: in a mount namespace of the test's
# own, PROGRAM is laid over /usr/bin (read-only, as an installed program's
# folder is), and /run/systemd, the cron spool, the journal's folders and the
# cgroup folders are the test's own too; nothing is installed on the machine.
# The window, cron's command and the user manager run as a user that only
# copies of /etc/passwd and /etc/group in that namespace know, and a journald
# of the test's own keeps the user's journal, which the README's journalctl
# command reads.
set -u
program=$1 readme=$2
here=$(cd "$(dirname "$0")" && pwd)
# A skip after a failed check is a failure.
skip() {
  ((${failures:-0} == 0)) || { echo "FAIL: $failures check(s) failed, then: $*"; exit 1; }
  echo "SKIP: $*"
  exit 77
}

for tool in Xvfb xdotool xprop openbox crontab systemctl systemd-analyze journalctl findmnt setpriv; do
  command -v "$tool" >/dev/null || skip "no $tool"
done
manager_program=/lib/systemd/systemd
journal_program=/lib/systemd/systemd-journald
for tool in "$manager_program" "$journal_program"; do
  [[ -x $tool ]] || skip "no $tool"
done

if [[ -z ${OSTREL_OWN_MOUNTS:-} ]]; then
  unshare --mount --propagation private true 2>/dev/null || skip "cannot make a mount namespace"
  exec unshare --mount --propagation private env OSTREL_OWN_MOUNTS=1 bash "$0" "$@"
fi

# shellcheck source=../support/checks.sh
. "$here/../support/checks.sh"
# shellcheck source=../support/xvfb.sh
. "$here/../support/xvfb.sh"
# shellcheck source=../support/window_session.sh
. "$here/../support/window_session.sh"

work=$(mktemp -d /tmp/ostrel-schedulers.XXXXXX)
chmod 755 "$work"
home=$work/home
runtime=$work/runtime
xvfb_pid='' wm_pid='' window_pid='' manager_pid='' journal_pid='' own_cgroup=''

# The window, the user manager and the service run as a user of the test's own, known only to this
# mount namespace: copies of passwd and group with the user added are laid over the real ones.
user_name=ostrel-scheduler
user_id=4711
while getent passwd "$user_id" >/dev/null || getent group "$user_id" >/dev/null; do
  ((user_id++ < 4800)) || skip "no free user id from 4711 to 4800"
done
if getent passwd "$user_name" >/dev/null || getent group "$user_name" >/dev/null; then
  skip "the machine has a user or group $user_name"
fi
{ cat /etc/passwd; echo "$user_name:x:$user_id:$user_id::$home:/bin/sh"; } >"$work/passwd"
{ cat /etc/group; echo "$user_name:x:$user_id:"; } >"$work/group"
chmod 644 "$work/passwd" "$work/group"
mount --bind "$work/passwd" /etc/passwd && mount --bind "$work/group" /etc/group ||
  skip "cannot lay copies of /etc/passwd and /etc/group over the real ones"
[[ $(id -u "$user_name" 2>/dev/null) == "$user_id" ]] || skip "the user in the copied /etc/passwd is not found"
install -d -o "$user_id" -g "$user_id" -m 755 "$home"
install -d -o "$user_id" -g "$user_id" -m 700 "$runtime"
user_session=(setpriv --reuid="$user_id" --regid="$user_id" --clear-groups
  env -i HOME="$home" USER="$user_name" LOGNAME="$user_name" XDG_RUNTIME_DIR="$runtime" PATH=/usr/bin:/bin)

# Everything the user manager starts lives in a cgroup of the test's own,
# which goes when the test ends, however the manager ended.
remove_own_cgroup() {
  [[ -n $own_cgroup && -d $own_cgroup ]] || return 0
  local tries pids
  for ((tries = 0; tries < 50; tries++)); do
    pids=$(find "$own_cgroup" -name cgroup.procs -exec cat {} + 2>/dev/null)
    [[ -z $pids ]] && break
    # shellcheck disable=SC2086  # one word a process
    kill -KILL $pids 2>/dev/null
    sleep 0.1
  done
  find "$own_cgroup" -depth -type d -exec rmdir {} + 2>/dev/null ||
    echo "could not remove the cgroup $own_cgroup" >&2
}
# stop PID: TERM, then KILL after 10 s.
stop() {
  [[ -n $1 ]] || return 0
  kill -TERM "$1" 2>/dev/null
  for _ in $(seq 100); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$1" 2>/dev/null
  wait "$1" 2>/dev/null
}
cleanup() {
  local status=$?
  trap - EXIT
  [[ -n $window_pid ]] && kill -KILL "$window_pid" 2>/dev/null
  [[ -n $wm_pid ]] && kill -KILL "$wm_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill -KILL "$xvfb_pid" 2>/dev/null
  stop "$manager_pid"
  stop "$journal_pid"
  remove_own_cgroup
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 129' HUP
trap 'exit 130' INT

give_up() {
  echo "FAIL: $*"
  local file
  for file in "$work"/*.log; do
    [[ -s $file ]] && { echo "--- ${file##*/}:"; tail -n 30 "$file"; }
  done
  echo "--- router log:"
  cat "$ROUTER_LOG"
  exit 1
}

# --- the examples, as README.md has them -----------------------------------------------------------

section=$(awk '/^## Unattended runs \(schedulers\)$/ { on = 1; next } on && /^## / { exit } on' "$readme")
[[ -n $section ]] || give_up "$readme has no section \"## Unattended runs (schedulers)\""
# Inline commands may be wrapped across lines.
prose=$(tr '\n' ' ' <<<"$section")

# fenced_block START: the section's fenced block whose first line starts with START.
fenced_block() {
  awk -v start="$1" '
    /^```/ { if (inside) { if (hit) exit; inside = 0 } else { inside = 1; first = 1 } next }
    inside && first { first = 0; hit = index($0, start) == 1 }
    inside && hit { print }' <<<"$section"
}
# inline_command WORDS: the one inline command of the prose that starts with WORDS.
inline_command() {
  local found
  found=$(grep -o "\`$1[^\`]*\`" <<<"$prose" | tr -d '`' | sort -u)
  [[ -n $found && $found != *$'\n'* ]] || give_up "README.md has not one \`$1 …\` command but: ${found:-none}"
  echo "$found"
}

crontab_block=$(fenced_block "# crontab -e")
[[ -n $crontab_block ]] || give_up "README.md has no crontab block"
cron_entry=$(grep -v -e '^#' -e '^[[:space:]]*$' <<<"$crontab_block")
[[ -n $cron_entry && $cron_entry != *$'\n'* ]] || give_up "the crontab block holds not one entry: $crontab_block"
read -r minute hour day month weekday cron_command <<<"$cron_entry"

# The unit blocks name their file in their first line.
user_units=$home/.config/systemd/user
mkdir -p "$user_units"
awk -v dir="$user_units" -v prefix="# ~/.config/systemd/user/" '
  /^```/ { if (inside) { inside = 0; if (out != "") close(out); out = "" } else { inside = 1; first = 1 } next }
  inside && first { first = 0; if (index($0, prefix) == 1) out = dir "/" substr($0, length(prefix) + 1) }
  inside && out != "" { print > out }' <<<"$section"
chown -R "$user_id:$user_id" "$home/.config"
units=$(cd "$user_units" && ls)
[[ -n $units ]] || give_up "README.md has no unit block for ~/.config/systemd/user/"

enable_command=$(inline_command "systemctl --user ")
journal_command=$(inline_command "journalctl --user -u ")
said_command=$(inline_command "journalctl --user -t ")
read -ra enable_words <<<"$enable_command"
read -ra journal_words <<<"$journal_command"
read -ra said_words <<<"$said_command"
timer=${enable_words[-1]}
[[ ${enable_words[*]:0:4} == "systemctl --user enable --now" && $timer == *.timer ]] ||
  give_up "the systemd command is not \"systemctl --user enable --now NAME.timer\": $enable_command"
[[ -f $user_units/$timer ]] || give_up "the README enables $timer but has no block for it (blocks: $units)"

# --- /usr/bin/Ostrel_CDMA ----------------------------------------------------------------------------

mkdir "$work/installed"
cp "$program" "$work/installed/Ostrel_CDMA"
mount -t overlay ostrel-usr-bin -o "lowerdir=$work/installed:/usr/bin" /usr/bin ||
  skip "cannot lay the program over /usr/bin (no overlayfs?)"

dial_starts() { grep -c '^dial start' "$ROUTER_LOG"; }
# restarted BEFORE: true once the router's log has a "dial start" after BEFORE of them (at most 5 s).
restarted() {
  for _ in $(seq 50); do (($(dial_starts) > $1)) && return 0; sleep 0.1; done
  return 1
}
# as_user SECONDS COMMAND...: COMMAND as the user, with its home and runtime folder and nothing else
# of this test's environment (no display), for at most SECONDS.
as_user() {
  local limit=$1
  shift
  timeout "$limit" "${user_session[@]}" "$@" </dev/null
}

# --- the stored login: typed into the window, stored by its close -----------------------------------

start_xvfb "$work/xvfb.log" || give_up "Xvfb did not start"
# A window manager closes the window on Alt+F4, as a desktop does.
mkdir "$work/wm-home"
HOME=$work/wm-home XDG_CONFIG_HOME=$work/wm-home/.config openbox --sm-disable >"$work/wm.log" 2>&1 &
wm_pid=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || give_up "openbox did not start"

"${user_session[@]}" DISPLAY="$DISPLAY" DBUS_SESSION_BUS_ADDRESS="unix:path=$runtime/bus" /usr/bin/Ostrel_CDMA </dev/null >"$work/window.log" 2>&1 &
window_pid=$!
window_shown "$window_pid" || give_up "no window"
xdotool windowactivate --sync "$window" || give_up "the window took no focus"
type_login "$ROUTER_HOST" "$ROUTER_USER" "$ROUTER_PASSWORD"
xdotool key alt+F4
for _ in $(seq 150); do kill -0 "$window_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$window_pid" 2>/dev/null && give_up "the window did not close on Alt+F4"
wait "$window_pid"
status=$?
window_pid=
((status == 0)) || give_up "the window ended with status $status"
[[ -s $home/.config/Ostrel_CDMA/settings ]] || give_up "closing the window stored no login: $(ls -AR "$home")"
kill -KILL "$wm_pid" "$xvfb_pid" 2>/dev/null
wait "$wm_pid" "$xvfb_pid" 2>/dev/null
wm_pid='' xvfb_pid=''
unset DISPLAY
echo "stored by the window's close: $home/.config/Ostrel_CDMA/settings"

# --- cron -----------------------------------------------------------------------------------------

[[ "$minute $hour $day $month $weekday" == "0 4 * * *" ]] ||
  fail "the crontab line does not run every night at 04:00: $cron_entry"
# cron makes a "%" a line break of the command's input; a command holding one would not run as
# /bin/sh -c gets it here.
[[ $cron_command != *%* ]] || fail "the crontab command holds a \"%\": $cron_command"
# cron itself accepts the line: installed with crontab into a spool of the test's own.
if [[ -d /var/spool/cron/crontabs ]]; then
  mount -t tmpfs -o mode=1730,gid="$(stat -c %g /var/spool/cron/crontabs)" ostrel-crontabs /var/spool/cron/crontabs ||
    give_up "cannot make a spool of the test's own"
  printf '%s\n' "$crontab_block" >"$work/crontab"
  as_user 10 crontab "$work/crontab" >"$work/crontab.log" 2>&1 ||
    fail "crontab refused the README's lines: $(cat "$work/crontab.log")"
  listed=$(as_user 10 crontab -l 2>&1)
  grep -qxF -- "$cron_entry" <<<"$listed" || fail "crontab -l does not show the entry: $listed"
fi
# As cron runs it: as the user, /bin/sh -c with the user's HOME, LOGNAME and SHELL, cron's PATH,
# no display; what it says is what cron would mail.
before=$(dial_starts)
as_user 60 SHELL=/bin/sh /bin/sh -c "$cron_command" >"$work/cron-mail.log" 2>&1
status=$?
((status == 0)) || fail "the crontab command ended with status $status"
[[ ! -s $work/cron-mail.log ]] || fail "the crontab command said something cron would mail: $(cat "$work/cron-mail.log")"
# The line sends the messages to a log in the home folder; a successful run has none.
if [[ $cron_command =~ \>\>\"\$HOME/([^\"]+)\"\ 2\>\&1$ ]]; then
  cron_log=$home/${BASH_REMATCH[1]}
  [[ -f $cron_log ]] || fail "the crontab command wrote no $cron_log"
  [[ ! -s $cron_log ]] || fail "the crontab command wrote to its log: $(cat "$cron_log")"
else
  fail "the crontab command sends its messages to no log in \$HOME: $cron_command"
fi
restarted "$before" || fail "the crontab command did not restart the router"
echo "cron: ran \"$cron_command\": status $status, dial started"

# --- the systemd user timer -------------------------------------------------------------------------

[[ -d /run/systemd ]] || skip "no /run/systemd to lay a folder of the test's own over"
# A user manager runs only where systemd runs the system.
mount -t tmpfs -o mode=755 ostrel-run-systemd /run/systemd && mkdir /run/systemd/system ||
  give_up "cannot make a /run/systemd of the test's own"
# ip netns exec leaves no cgroup file systems mounted; systemd wants its hierarchy, and the
# manager's cgroups go into one of the test's own inside it.
mount -t tmpfs -o mode=755 ostrel-cgroup /sys/fs/cgroup || give_up "cannot mount a tmpfs on /sys/fs/cgroup"
if cgroup_path=$(grep -m1 '^[0-9]*:name=systemd:' /proc/self/cgroup); then
  mkdir /sys/fs/cgroup/systemd
  mount -t cgroup -o none,name=systemd ostrel-cgroup /sys/fs/cgroup/systemd || skip "cannot mount the systemd cgroup hierarchy"
  hierarchy=/sys/fs/cgroup/systemd
else
  cgroup_path=$(grep -m1 '^0::' /proc/self/cgroup) || skip "this process is in no cgroup systemd can use"
  umount /sys/fs/cgroup
  mount -t cgroup2 ostrel-cgroup /sys/fs/cgroup || skip "cannot mount the cgroup2 hierarchy"
  hierarchy=/sys/fs/cgroup
fi
cgroup_path=${cgroup_path#*:*:}
parent=$hierarchy${cgroup_path%/}
# Those of runs killed before their clean-up.
for dir in "$parent"/ostrel-scheduler-*; do
  [[ -d $dir && ${dir##*-} =~ ^[0-9]+$ && ! -e /proc/${dir##*-} ]] || continue
  own_cgroup=$dir remove_own_cgroup
done
own_cgroup=$parent/ostrel-scheduler-$$
mkdir "$own_cgroup" || give_up "cannot make the cgroup $own_cgroup"
# journald names a sender's user unit after the cgroup path it reads in /proc/PID/cgroup, which
# must start /user.slice/user-UID.slice/user@UID.service: it runs in a cgroup namespace whose root
# is the test's own cgroup, where the manager's cgroup has that path.
manager_cgroup=$own_cgroup/user.slice/user-$user_id.slice/user@$user_id.service
mkdir -p "$manager_cgroup" && chown -R "$user_id:$user_id" "$manager_cgroup" ||
  give_up "cannot make the user manager's cgroup $manager_cgroup"

# --- a journal of the test's own: journald's sockets in /run/systemd/journal, its files in
# tmpfs folders of the test's own. journald gives each user a file of its own (which the user may
# read) only in /var/log/journal, once told the journal is flushed there; in /run/log/journal it
# keeps one file, for root alone.
machine_id=$(cat /etc/machine-id 2>/dev/null)
if [[ ! $machine_id =~ ^[0-9a-f]{32}$ ]]; then
  [[ -f /etc/machine-id ]] || skip "no /etc/machine-id to lay one of the test's own over"
  tr -d '-' </proc/sys/kernel/random/uuid >"$work/machine-id"
  mount --bind "$work/machine-id" /etc/machine-id || give_up "cannot lay a machine id over /etc/machine-id"
fi
for dir in /run/log /var/log; do
  [[ -d $dir ]] || skip "no $dir to lay a folder of the test's own over"
  mount -t tmpfs -o mode=755 "ostrel${dir//\//-}" "$dir" && mkdir -m 2755 "$dir/journal" ||
    give_up "cannot make a $dir of the test's own"
done
# A drop-in of /run/systemd (the test's own) named to come last.
mkdir -p /run/systemd/journal /run/systemd/journald.conf.d
printf '%s\n' '[Journal]' Storage=persistent SplitMode=uid ReadKMsg=no ForwardToSyslog=no ForwardToKMsg=no \
  ForwardToConsole=no ForwardToWall=no >/run/systemd/journald.conf.d/zz-ostrel-scheduler-test.conf
touch /run/systemd/journal/flushed
journal_cgroup=$own_cgroup/system.slice/systemd-journald.service
mkdir -p "$journal_cgroup" || give_up "cannot make journald's cgroup $journal_cgroup"
# journald goes into its own cgroup after the namespace is made in the test's.
# shellcheck disable=SC2016  # expanded by that shell
(echo "$BASHPID" >"$own_cgroup/cgroup.procs" &&
  exec unshare --cgroup /bin/sh -c 'echo "$$" >"$1" && exec "$2"' sh "$journal_cgroup/cgroup.procs" "$journal_program") \
  </dev/null >"$work/journald.log" 2>&1 &
journal_pid=$!
for _ in $(seq 100); do
  [[ -S /run/systemd/journal/socket && -S /run/systemd/journal/stdout ]] && break
  kill -0 "$journal_pid" 2>/dev/null || break
  sleep 0.1
done
[[ -S /run/systemd/journal/socket && -S /run/systemd/journal/stdout ]] || give_up "journald did not start"

# The manager's own messages, and its services' output, go to that journal.
(echo "$BASHPID" >"$manager_cgroup/cgroup.procs" &&
  exec "${user_session[@]}" "$manager_program" --user --log-target=journal --log-color=no) \
  </dev/null >"$work/manager.log" 2>&1 &
manager_pid=$!
for _ in $(seq 100); do
  [[ -S $runtime/systemd/private ]] && break
  kill -0 "$manager_pid" 2>/dev/null || break
  sleep 0.1
done
state=$(as_user 20 systemctl --user is-system-running --wait 2>&1)
[[ $state == running || $state == degraded ]] || give_up "the user manager did not start: $state"

verified=$(as_user 30 systemd-analyze --user verify "$user_units"/* 2>&1)
[[ -z $verified ]] || fail "systemd-analyze finds fault with the README's units: $verified"

as_user 30 "${enable_words[@]}" >"$work/enable.log" 2>&1 || give_up "\"$enable_command\" failed"
echo "systemd: ran \"$enable_command\""
[[ $(as_user 10 systemctl --user is-enabled "$timer") == enabled ]] || fail "$timer is not enabled"
[[ $(as_user 10 systemctl --user is-active "$timer") == active ]] || fail "$timer is not active"

service=$(as_user 10 systemctl --user show -p Triggers --value "$timer")
[[ -f $user_units/$service ]] || give_up "$timer starts \"$service\", not one of the README's units ($units)"
# The journal command names that service.
unit=${journal_words[-1]}
[[ ${journal_words[*]:0:3} == "journalctl --user -u" && ($unit == "$service" || $unit.service == "$service") ]] ||
  fail "\"$journal_command\" does not show the messages of $service"

calendar=$(sed -n 's/^OnCalendar=//p' "$user_units/$timer")
next=$(as_user 10 systemd-analyze calendar "$calendar" | sed -n 's/^ *Next elapse: //p')
[[ $next == *" 04:00:00 "* ]] || fail "$timer's calendar \"$calendar\" is next due at \"$next\", not at 04:00"
timers=$(as_user 10 systemctl --user list-timers --all --no-pager)
grep -F -- "$timer" <<<"$timers" | grep -qF -- "$next" ||
  fail "list-timers does not show $timer next due at $next: $timers"
echo "systemd: $timer next due $next, starts $service"

# Nobody waits until 04:00: the service the timer starts, started now.
before=$(dial_starts)
as_user 60 systemctl --user start "$service" >"$work/start.log" 2>&1 || fail "starting $service failed"
result=$(as_user 10 systemctl --user show -p Result -p ExecMainStatus "$service")
[[ $result == *"Result=success"* && $result == *"ExecMainStatus=0"* ]] ||
  fail "$service did not succeed: $(tr '\n' ' ' <<<"$result")"
restarted "$before" || fail "$service did not restart the router"
echo "systemd: started $service: $(tr '\n' ' ' <<<"$result")dial started"

# journal_shows TEXT: the README's journal command, run as the user, shows TEXT within 5 s; sets
# `journal` to what it shows.
journal_shows() {
  for _ in $(seq 50); do
    journal=$(as_user 10 "${journal_words[@]}" 2>&1)
    grep -qF -- "$1" <<<"$journal" && return 0
    sleep 0.1
  done
  return 1
}
# journald names the user unit of each line, as a machine's does: the manager's own are
# init.scope's.
[[ -n $(as_user 10 journalctl --user _SYSTEMD_USER_UNIT=init.scope -o cat) ]] ||
  fail "journald names no user unit: the manager's lines are not init.scope's"
# A run that succeeds writes nothing of its own; the manager's lines about its start and end are
# the service's journal then.
description=$(sed -n 's/^Description=//p' "$user_units/$service")
journal_shows "Finished" || fail "\"$journal_command\" shows no \"Finished\" line: $journal"
for event in Starting Finished; do
  grep -F "$event" <<<"$journal" | grep -qF -e "$service" -e "$description" ||
    fail "\"$journal_command\" shows no \"$event\" line of $service: $journal"
done
echo "journal: \"$journal_command\" after the run that succeeded (the program writes nothing then):"
sed 's/^/  /' <<<"$journal"

# A run that fails: the service once more, with a configuration folder that holds no login. What
# the program says so when run by hand is what the user's journal must hold, and the README's
# command must show the failure.
no_login=$work/no-login
install -d -o "$user_id" -g "$user_id" -m 700 "$no_login"
said=$(as_user 30 XDG_CONFIG_HOME="$no_login" /usr/bin/Ostrel_CDMA pripoj 2>&1)
status=$?
((status != 0)) && [[ -n $said ]] || give_up "a run without a login ended with status $status and said: \"$said\""
as_user 10 systemctl --user set-environment XDG_CONFIG_HOME="$no_login" || give_up "cannot set the manager's XDG_CONFIG_HOME"
as_user 60 systemctl --user start "$service" >"$work/start-without-login.log" 2>&1 &&
  fail "$service without a login succeeded"
as_user 10 systemctl --user unset-environment XDG_CONFIG_HOME || give_up "cannot unset the manager's XDG_CONFIG_HOME"
result=$(as_user 10 systemctl --user show -p Result "$service")
[[ $result == Result=exit-code ]] || fail "$service without a login ended with $result"
journal_shows "Failed with result 'exit-code'" && grep -F "Failed with result" <<<"$journal" | grep -qF "$service" ||
  fail "\"$journal_command\" does not show that $service failed: $journal"
# The README's other journal command shows what the program said, its lines being named after
# it; only the service's runs reach the journal.
own_lines=''
for _ in $(seq 50); do
  own_lines=$(as_user 10 "${said_words[@]}" 2>&1)
  [[ $own_lines == *"${said##*$'\n'}"* ]] && break
  sleep 0.1
done
# Each line as journalctl shows it: "TIME HOST Ostrel_CDMA[PID]: LINE".
[[ $(grep -v '^-- ' <<<"$own_lines" | sed 's/^[^]]*\]: //') == "$said" ]] ||
  fail "\"$said_command\" does not show what the failed run said (\"$said\") but: \"$own_lines\""
echo "journal: \"$said_command\" after a run without a login:"
sed 's/^/  /' <<<"$own_lines"
echo "journal: \"$journal_command\" after a run without a login:"
sed 's/^/  /' <<<"$journal"
# journald names the unit of a line after the cgroup of the process that wrote it, read when it
# takes the line in; the program writes why it failed and ends at once, so by then the process
# is gone and the lines carry no unit.
if grep -qF "Ostrel_CDMA[" <<<"$journal"; then
  echo "journal: \"$journal_command\" shows the failed run's own lines"
else
  echo "not shown: \"$journal_command\" lacks the failed run's own lines (they are in the user's journal, with no unit: the process ended before journald read its cgroup)"
fi

((failures == 0)) || give_up "see above"
checks_done "scheduler examples"
