#!/usr/bin/env bash
# Runs a command with every program under it on a wall clock that starts at a chosen local moment in a chosen zone
# and runs on from there, as a player's phone would be on some other day. The steady clock, and so every time-out,
# stays real. Usage: shifted-clock.sh ZONE "YYYY-MM-DD hh:mm:ss" COMMAND...
set -euo pipefail
zone=$1 start=$2
shift 2

library=$(dpkg -L libfaketime 2>/dev/null | grep '/libfaketimeMT\.so\.1$' | head -n 1 || true)
if [ -z "$library" ]; then
    echo "libfaketime is not installed: Tools/Setup/install.sh test installs it" >&2
    exit 1
fi
# An offset rather than a start, so that every process that the command starts, at whatever moment, sees one clock.
# Files keep their real times: faking them takes a lock that a process which forks can leave held, and hang.
offset=$(( $(TZ=$zone date -d "$start" +%s) - $(date +%s) ))
echo "From here on the clock reads $start in $zone"
TZ=$zone LD_PRELOAD=$library FAKETIME=$(printf '%+d' "$offset") FAKETIME_DONT_FAKE_MONOTONIC=1 FAKETIME_DISABLE_SHM=1 NO_FAKE_STAT=1 \
    "$@"
