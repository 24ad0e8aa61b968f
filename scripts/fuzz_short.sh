#!/bin/sh
# CI's short fuzz run: every fuzz target from its committed seeds, about a
# minute in all (the codec gets the most). Any crash, leak or sanitizer
# report fails the run. The long run is by hand, see docs/reliability.md.
set -eu
cd "$(dirname "$0")/.."
fuzz/run.sh build
status=0
for entry in telnet_codec:20 reply_scanner:10 split_param:10 settings_file:10 protected_password:10; do
  target=${entry%%:*} seconds=${entry#*:}
  if fuzz/run.sh "$target" "$seconds" >"build-fuzz/$target.log" 2>&1; then
    echo "fuzz $target: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "build-fuzz/$target.log" | grep -o '[0-9]*$') inputs, no finding"
  else
    echo "fuzz $target: FAILED"
    tail -n 60 "build-fuzz/$target.log"
    status=1
  fi
done
exit $status
