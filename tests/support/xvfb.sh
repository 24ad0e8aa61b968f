# Sourced by bash tests: a virtual X display of the test's own.
#   start_xvfb LOG    sets DISPLAY (exported) and xvfb_pid; fails with 1
# Tests in other network namespaces do not see each other's X sockets, so
# letting Xvfb take the first free number gives two of them the same one
# (and the same compiled keymap file). Each starts from a number of its own
# and takes the next when that one is taken.
start_xvfb() {
  local log=$1 first=$((100 + ($$ * 37) % 3000)) number tries ready
  ready=$(mktemp)
  for ((tries = 0; tries < 20; tries++)); do
    number=$((first + tries))
    [[ -e /tmp/.X$number-lock ]] && continue
    Xvfb ":$number" -displayfd 9 -nolisten tcp -screen 0 1024x768x24 9>"$ready" >"$log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do  # at most 10 s
      if [[ -s $ready ]]; then
        rm -f "$ready"
        export DISPLAY=:$number
        return 0
      fi
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  done
  rm -f "$ready"
  return 1
}
