# shellcheck shell=bash
# Sourced by bash tests that go on past a failed check, so that one run
# reports every check that fails.
#   fail MESSAGE...      reports a failed check and counts it
#   checks_done WHAT     ends with status 1 after any failure, else says
#                        that WHAT passed all checks
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
checks_done() {
    ((failures == 0)) || { echo "$failures failure(s)" >&2; exit 1; }
    echo "$1: all checks passed"
}
