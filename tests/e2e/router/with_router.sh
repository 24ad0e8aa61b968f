#!/bin/bash
# Stands up a throw-away Telnet router for one command and tears it down again.
#
#   with_router.sh [options] -- COMMAND [ARGS...]
#
# The router is busybox telnetd (or inetutils telnetd, which asks for the terminal type and waits for
# it before its login) with a real login, at 10.0.0.138 port 23, in a network namespace of
# its own; COMMAND runs in a second namespace that is joined to the router by a veth pair and reaches
# nothing else. The router's shell has stand-in `dial` and `pppd` programs that log their start and
# stop, so a caller can see whether a restart really happened. Needs root; exits 77 (skip) without.
#
# Options:
#   --inetutils           the router is inetutils telnetd, one per connection from an accept loop
#   --user NAME           login name (default admin)
#   --password TEXT       login password (default ostrel-test)
#   --no-login            no login at all: telnetd starts the user's shell (with its profile, as
#                         the user) at once
#   --no-password         the account's password is empty: the login asks the user name only
#   --prompt-never-matches  shell prompt "router% " (holds no prompt mark: "]$", ">", "#", "$")
#   --root-prompt         shell prompt "[router /]# ", as a root shell shows it
#   --reminder-inline     the profile prints "Please change the default password! " with no line
#                         end, so the first prompt's line reads "Please change the default
#                         password! [router /]$ "
#   --pauses              the profile prints "Last login: ", pauses 0.4 s, then "Fri Dec 25
#                         04:00:01 2026 from 10.0.0.2", then "Please change the default ", pauses
#                         0.4 s, then "password!" (each pause splits the text on the wire)
#   --close-after-login   the shell exits right after a successful login
#   --prompt-delay SECS   every prompt after the first comes SECS seconds late
#   --greeting            a login banner with prompt marks before the login: "Welcome to <router>",
#                         "[ISP]$ service", then "Press Enter -> " on the login prompt's line
#   --motd                after the login: "Last login: …" and two lines about the default password
#   --silent              port 23 accepts connections but never sends a byte
#   --no-listener         nothing listens on port 23
#   --address ADDR        the router's IPv4 address (default 10.0.0.138); the command's side is
#                         .2 of its /24 and ROUTER_BLACKHOLE .77
#
# COMMAND sees ROUTER_HOST, ROUTER_USER, ROUTER_PASSWORD, ROUTER_LOG (the dial/pppd log, one
# "dial start PID" / "dial stop PID" / "pppd start PID" / "pppd stop PID" line per event),
# ROUTER_BLACKHOLE (an address whose packets go nowhere, so a connection to it just times out) and
# ROUTER_HOME (the router user's home, where a command typed into its shell could leave files).
# ROUTER_PASSWORD is the --password value also where the router asks for none (--no-login,
# --no-password): a client given it must never send it.
# The exit status is COMMAND's.
set -u

ROUTER_ADDR=10.0.0.138
readonly ROUTER_UID=4242
readonly READY_LIMIT_S=5   # the router must be listening by then
me=${0##*/}

usage() {
    sed -n '4,/^[^#]/s/^# \{0,1\}//p' "$0"
}
usage_error() {
    echo "$me: $*" >&2
    echo "usage: $me [options] -- COMMAND [ARGS...]   ($me --help for the options)" >&2
    exit 2
}

die() { echo "$me: $*" >&2; exit 1; }
skip() { echo "$me: SKIP: $*" >&2; exit 77; }

user="admin"
password="ostrel-test"
no_login=0
no_password=0
prompt=usual
reminder_inline=0
pauses=0
close_after_login=0
prompt_delay=
greeting=0
motd=0
listener=telnetd

while (($#)); do
    case $1 in
        --inetutils) [[ $listener == telnetd ]] || usage_error "--inetutils, --silent and --no-listener exclude each other"
                     listener=inetutils; shift ;;
        --user) (($# >= 2)) || usage_error "--user needs a value"; user=$2; shift 2 ;;
        --user=*) user=${1#*=}; shift ;;
        --password) (($# >= 2)) || usage_error "--password needs a value"; password=$2; shift 2 ;;
        --password=*) password=${1#*=}; shift ;;
        --no-login) no_login=1; shift ;;
        --no-password) no_password=1; shift ;;
        --prompt-never-matches) [[ $prompt == usual ]] || usage_error "--prompt-never-matches and --root-prompt exclude each other"
                                prompt=never-matches; shift ;;
        --root-prompt) [[ $prompt == usual ]] || usage_error "--prompt-never-matches and --root-prompt exclude each other"
                       prompt=root; shift ;;
        --reminder-inline) reminder_inline=1; shift ;;
        --pauses) pauses=1; shift ;;
        --close-after-login) close_after_login=1; shift ;;
        --prompt-delay) (($# >= 2)) || usage_error "--prompt-delay needs a value"; prompt_delay=$2; shift 2 ;;
        --prompt-delay=*) prompt_delay=${1#*=}; shift ;;
        --greeting) greeting=1; shift ;;
        --motd) motd=1; shift ;;
        --silent) [[ $listener == telnetd ]] || usage_error "--inetutils, --silent and --no-listener exclude each other"
                  listener=silent; shift ;;
        --no-listener) [[ $listener == telnetd ]] || usage_error "--inetutils, --silent and --no-listener exclude each other"
                       listener=none; shift ;;
        --address) (($# >= 2)) || usage_error "--address needs a value"; ROUTER_ADDR=$2; shift 2 ;;
        --address=*) ROUTER_ADDR=${1#*=}; shift ;;
        -h|--help) usage; exit 0 ;;
        --) shift; break ;;
        *) usage_error "unknown option '$1'" ;;
    esac
done
(($#)) || usage_error "no COMMAND given"

# The name goes into passwd and the prompt dialogue; keep it a plain login name.
[[ $user =~ ^[a-z_][a-z0-9_-]{0,31}$ ]] || usage_error "user name '$user' is not a plain login name"
[[ $password != *$'\n'* ]] || usage_error "the password cannot hold a line break"
if [[ ! $ROUTER_ADDR =~ ^([0-9]{1,3}\.){3}([0-9]{1,3})$ ]] ||
    ((BASH_REMATCH[2] < 1 || BASH_REMATCH[2] > 254 || BASH_REMATCH[2] == 2 || BASH_REMATCH[2] == 77)); then
    usage_error "--address wants an IPv4 address that is not .2 or .77 of its /24, got '$ROUTER_ADDR'"
fi
readonly ROUTER_ADDR CLIENT_ADDR=${ROUTER_ADDR%.*}.2 BLACKHOLE_ADDR=${ROUTER_ADDR%.*}.77
[[ -z $prompt_delay || $prompt_delay =~ ^[0-9]+(\.[0-9]+)?$ ]] ||
    usage_error "--prompt-delay wants seconds, got '$prompt_delay'"

[[ $EUID -eq 0 ]] || skip "needs root to make network namespaces"
if ! command -v ip >/dev/null || ! ip netns list >/dev/null 2>&1; then
    skip "'ip netns' is not available"
fi
for tool in unshare setpriv ss mount env; do
    command -v "$tool" >/dev/null || skip "'$tool' is not installed"
done
# The router's script runs under busybox sh, which prefers its own applets: name these by path.
SETPRIV=$(command -v setpriv) MOUNT=$(command -v mount) ENV=$(command -v env)
BUSYBOX=$(command -v busybox) || skip "busybox is not installed (needs busybox-static)"
BUSYBOX=$(readlink -f "$BUSYBOX")
for applet in telnetd login ash killall mkpasswd nc hostname sleep; do
    "$BUSYBOX" --list | grep -qx "$applet" ||
        skip "busybox has no '$applet' applet (Debian's busybox-static has them)"
done
INETUTILS_TELNETD=/usr/sbin/telnetd
if [[ $listener == inetutils ]]; then
    "$INETUTILS_TELNETD" --version 2>/dev/null | grep -q inetutils ||
        skip "inetutils telnetd is not installed (Debian's inetutils-telnetd)"
fi

R=ostrel-r-$$
C=ostrel-c-$$

# A run killed with SIGKILL cannot clean up; its namespaces and folder carry its PID, so remove
# those whose owner is gone before adding new ones.
collect_stale() {
    local ns pid dir
    for ns in $(ip netns list 2>/dev/null | awk '{print $1}'); do
        [[ $ns =~ ^ostrel-[rc]-([0-9]+)$ ]] || continue
        pid=${BASH_REMATCH[1]}
        [[ -e /proc/$pid ]] && continue
        kill_netns_processes "$ns"
        ip netns del "$ns" 2>/dev/null
    done
    for dir in /tmp/ostrel-router-*; do
        [[ -d $dir && ${dir##*/} =~ ^ostrel-router-([0-9]+)\. ]] || continue
        [[ -e /proc/${BASH_REMATCH[1]} ]] || rm -rf -- "$dir"
    done
}

kill_netns_processes() {
    local ns=$1 pids tries
    for ((tries = 0; tries < 50; tries++)); do
        pids=$(ip netns pids "$ns" 2>/dev/null) || return 0
        [[ -n $pids ]] || return 0
        kill -KILL $pids 2>/dev/null
        sleep 0.05
    done
    echo "$me: processes in $ns would not die: $pids" >&2
}

tmp=
router_pid=
cmd_pid=
made_ns=()

cleanup() {
    local status=$?
    trap - EXIT INT TERM HUP
    if [[ -n $cmd_pid ]] && kill -0 "$cmd_pid" 2>/dev/null; then
        kill -TERM "$cmd_pid" 2>/dev/null
    fi
    if [[ -n $router_pid ]]; then
        # unshare ignores TERM while it waits for the router; KILL makes it take the router's
        # whole PID namespace with it.
        kill -KILL "$router_pid" 2>/dev/null
        wait "$router_pid" 2>/dev/null
    fi
    local ns
    for ns in "${made_ns[@]}"; do
        kill_netns_processes "$ns"
        ip netns del "$ns" 2>/dev/null || echo "$me: could not delete namespace $ns" >&2
    done
    [[ -n $tmp ]] && rm -rf -- "$tmp"
    exit "$status"
}
on_signal() {
    local sig=$1 code=$2
    [[ -n $cmd_pid ]] && kill -"$sig" "$cmd_pid" 2>/dev/null
    exit "$code"
}
trap cleanup EXIT
trap 'on_signal TERM 143' TERM
trap 'on_signal HUP 129' HUP
trap 'exit 130' INT

collect_stale

add_netns() {
    if ! ip netns add "$1" 2>"$tmp/netns.err"; then
        ip netns list | awk '{print $1}' | grep -qx "$1" && die "namespace $1 exists already"
        skip "cannot make a network namespace: $(cat "$tmp/netns.err")"
    fi
    made_ns+=("$1")
}

tmp=$(mktemp -d "/tmp/ostrel-router-$$.XXXXXX") || die "cannot make a temporary folder"
# The router's user must reach its home and programs inside.
chmod 755 "$tmp"

# --- the router's files --------------------------------------------------------------------------

mkdir -p "$tmp/etc" "$tmp/bin" "$tmp/sbin" "$tmp/lib" "$tmp/home" "$tmp/var"
log=$tmp/router.log
: >"$log"

hash=$(printf '%s\n' "$password" | "$BUSYBOX" mkpasswd -m sha512 -P 0) || die "cannot hash the password"
[[ $hash == '$6$'* ]] || die "unexpected password hash '$hash'"
# busybox login asks no password for an account whose shadow entry has none.
((no_password)) && hash=

shell=$tmp/bin/sh
printf '%s\n' \
    "root:x:0:0:root:/root:/bin/sh" \
    "$user:x:$ROUTER_UID:$ROUTER_UID:router user:$tmp/home:$shell" >"$tmp/etc/passwd"
printf '%s\n' \
    "root:*:19000:0:99999:7:::" \
    "$user:$hash:19000:0:99999:7:::" >"$tmp/etc/shadow"
printf '%s\n' "root:x:0:" "$user:x:$ROUTER_UID:" >"$tmp/etc/group"
chmod 600 "$tmp/etc/shadow"
# The host's own profile, message of the day and login banner stay out of the dialogue.
echo "# router profile: the user's .profile sets everything" >"$tmp/etc/profile"
: >"$tmp/etc/motd"
: >"$tmp/etc/issue"
# A banner and a message of the day as routers show them: prompt marks, "login" and "password" in
# lines that ask nothing. The banner's last line is the login prompt's.
if ((greeting)); then
    printf '%s\n%s\n%s' "Welcome to <router>" "[ISP]\$ service" "Press Enter -> " >"$tmp/etc/issue"
fi
if ((motd)); then
    printf '%s\n' "Last login: Fri Dec 25 04:00:01 2026 from 10.0.0.2" \
        "Please change the default password!" "Warning: the default password is still in use." \
        >"$tmp/etc/motd"
fi
: >"$tmp/var/wtmp"

for applet in sh killall ps cat ls kill pidof sleep echo; do
    ln -s "$BUSYBOX" "$tmp/bin/$applet"
done
ln -s "$BUSYBOX" "$tmp/sbin/login"

# Stand-ins for the router's dial-up programs. Each is started by its file name, so its process
# name is "dial" or "pppd" and killall finds it. Like daemons they leave the terminal and ignore
# its hang-up, so they outlive the Telnet session that started them.
write_daemon() {
    local name=$1 also=$2
    cat >"$tmp/bin/$name" <<EOF
#!$BUSYBOX sh
exec </dev/null >/dev/null 2>&1
trap '' HUP
trap 'echo "$name stop \$\$" >>"$log"; kill \$nap 2>/dev/null; exit 0' TERM
echo "$name start \$\$" >>"$log"
$also
$BUSYBOX sleep 999999999 &
nap=\$!
wait \$nap
EOF
    chmod 755 "$tmp/bin/$name"
}
write_daemon dial "$tmp/bin/pppd &"
write_daemon pppd ""

case $prompt in
    usual) ps1='[router \w]\$ ' ;;
    root) ps1='[router \w]# ' ;;
    never-matches) ps1='router% ' ;;
esac
if [[ -n $prompt_delay ]]; then
    # Runs inside the prompt's expansion: the first prompt of a shell comes at once, every later
    # one only after the delay.
    cat >"$tmp/lib/prompt_pause" <<EOF
#!$BUSYBOX sh
marker="\$HOME/.prompted-\$1"
if [ -e "\$marker" ]; then $BUSYBOX sleep $prompt_delay; else : >"\$marker"; fi
EOF
    chmod 755 "$tmp/lib/prompt_pause"
    ps1="\$($tmp/lib/prompt_pause \$\$)$ps1"
fi
{
    echo "PATH=$tmp/bin"
    echo "export PATH"
    printf "PS1='%s'\n" "$ps1"
    # Shown as "[router /]$ ", as on the router itself.
    echo "cd /"
    # A router's shell that writes slowly: "Last login: " stands alone for a while, as does a
    # reminder cut before its "password".
    if ((pauses)); then
        echo "printf 'Last login: '"
        echo "$BUSYBOX sleep 0.4"
        echo "printf 'Fri Dec 25 04:00:01 2026 from 10.0.0.2\\n'"
        echo "printf 'Please change the default '"
        echo "$BUSYBOX sleep 0.4"
        echo "printf 'password!\\n'"
    fi
    ((reminder_inline)) && echo "printf '%s' 'Please change the default password! '"
    ((close_after_login)) && echo "exit 0"
} >"$tmp/home/.profile"
chown "$ROUTER_UID:$ROUTER_UID" "$tmp/home" "$log"
chmod 644 "$log"

# Without a login the user's shell starts at once, as login would start it: as the user, in the
# home folder, a login shell that reads the profile.
cat >"$tmp/lib/shell_at_once" <<EOF
#!$BUSYBOX sh
cd "$tmp/home" || exit 1
exec $SETPRIV --reuid=$ROUTER_UID --regid=$ROUTER_UID --clear-groups -- \\
    $ENV -i HOME="$tmp/home" USER="$user" LOGNAME="$user" SHELL="$shell" PATH="$tmp/bin" \\
    TERM="\${TERM:-vt100}" "$shell" -l
EOF
chmod 755 "$tmp/lib/shell_at_once"
if ((no_login)); then login_program=$tmp/lib/shell_at_once; else login_program=$tmp/sbin/login; fi

cat >"$tmp/lib/banner_login" <<EOF
#!$BUSYBOX sh
$BUSYBOX cat "$tmp/etc/issue"
EOF
if ((no_login)); then
    echo "exec $login_program" >>"$tmp/lib/banner_login"
else
    echo "exec $login_program -p -h \"\$1\"" >>"$tmp/lib/banner_login"
fi
chmod 755 "$tmp/lib/banner_login"

cat >"$tmp/lib/silent" <<EOF
#!$BUSYBOX sh
exec $BUSYBOX sleep 999999999
EOF
chmod 755 "$tmp/lib/silent"

case $listener in
    telnetd) server="exec $BUSYBOX telnetd -F -p 23 -b $ROUTER_ADDR -l $login_program -f $tmp/etc/issue" ;;
    # Normally started by inetd with the connection as its input and output: busybox nc does the
    # same for each connection. -h: no host banner; the same busybox login as above.
    # inetutils telnetd shows no banner file of its own: its login program (or the shell that
    # stands for it) shows it first.
    inetutils) server="exec $BUSYBOX nc -ll -p 23 -e $INETUTILS_TELNETD -h -E '$tmp/lib/banner_login %h'" ;;
    silent) server="exec $BUSYBOX nc -ll -p 23 -e $tmp/lib/silent" ;;
    none) server="exec $BUSYBOX sleep 999999999" ;;
esac

# Runs as PID 1 of the router's own PID, mount and host-name namespaces: the bind mounts are seen
# by the router alone, and killall there sees only the router's processes.
cat >"$tmp/lib/router_init" <<EOF
#!$BUSYBOX sh
set -e
$BUSYBOX hostname router
for f in passwd shadow group profile motd; do
    [ -e /etc/\$f ] || continue
    $MOUNT --bind "$tmp/etc/\$f" /etc/\$f
done
for f in wtmp btmp; do
    if [ -e /var/log/\$f ]; then $MOUNT --bind "$tmp/var/wtmp" /var/log/\$f; fi
done
$MOUNT -t tmpfs -o mode=755 router-run /run
$SETPRIV --reuid=$ROUTER_UID --regid=$ROUTER_UID --clear-groups -- \
    $ENV -i HOME="$tmp/home" PATH="$tmp/bin" "$tmp/bin/dial" &
$server
EOF
chmod 755 "$tmp/lib/router_init"

# --- the network ---------------------------------------------------------------------------------

add_netns "$R"
add_netns "$C"
ip -n "$C" link add veth-c type veth peer name veth-r netns "$R" || die "cannot make the veth pair"
ip -n "$R" link set lo up
ip -n "$C" link set lo up
ip -n "$R" addr add "$ROUTER_ADDR/24" dev veth-r
ip -n "$C" addr add "$CLIENT_ADDR/24" dev veth-c
ip -n "$R" link set veth-r up
ip -n "$C" link set veth-c up
# Frames to this address carry a MAC nobody has; the router drops them, so a connect just waits.
ip -n "$C" neigh add "$BLACKHOLE_ADDR" lladdr 02:00:00:00:00:77 dev veth-c nud permanent ||
    die "cannot add the black-hole neighbour"

# --- the router ----------------------------------------------------------------------------------

# setpriv's death signal and unshare's --kill-child take the router down even when this script is
# killed without a chance to clean up.
ip netns exec "$R" setpriv --pdeathsig KILL -- \
    unshare --mount --uts --pid --fork --mount-proc --propagation private --kill-child=KILL \
    "$tmp/lib/router_init" </dev/null >"$tmp/router.err" 2>&1 &
router_pid=$!

router_ready() {
    grep -q '^dial start' "$log" && grep -q '^pppd start' "$log" || return 1
    [[ $(ip -n "$C" -br link show veth-c) == *" UP "* ]] || return 1
    [[ $listener == none ]] && return 0
    [[ -n $(ip netns exec "$R" ss -Hltn 'sport = :23') ]]
}
ready_by=$((SECONDS + READY_LIMIT_S))
until router_ready; do
    if ! kill -0 "$router_pid" 2>/dev/null; then
        cat "$tmp/router.err" >&2
        die "the router did not start"
    fi
    if ((SECONDS > ready_by)); then
        cat "$tmp/router.err" >&2
        die "the router was not ready within $READY_LIMIT_S s"
    fi
    sleep 0.02
done

# --- the command ---------------------------------------------------------------------------------

export ROUTER_HOST=$ROUTER_ADDR ROUTER_USER=$user ROUTER_PASSWORD=$password ROUTER_LOG=$log
export ROUTER_BLACKHOLE=$BLACKHOLE_ADDR ROUTER_HOME=$tmp/home

# COMMAND gets the caller's input; a caller without one gives it an empty one.
[[ -e /proc/$$/fd/0 ]] || exec </dev/null
# Run in the background so TERM is handled at once; a background job would get /dev/null as
# input and ignore Ctrl-C, so give it the caller's input and the default reaction back.
# A Ctrl-C reaches COMMAND itself (same process group); the router stays up until COMMAND has
# decided what to do with it, so an interactive shell can catch Ctrl-C and go on.
trap ':' INT
( trap - INT QUIT; exec ip netns exec "$C" "$@" ) <&0 &
cmd_pid=$!
while :; do
    wait "$cmd_pid"
    status=$?
    # wait returns early when a trapped signal arrives; go on while COMMAND runs.
    kill -0 "$cmd_pid" 2>/dev/null || break
done
# If a trap cut the last wait short, the real status is still waiting to be collected.
wait "$cmd_pid" 2>/dev/null
late=$?
((late != 127)) && status=$late
cmd_pid=
exit "$status"
