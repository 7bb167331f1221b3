#!/bin/sh
# Runs a command while this make alone uses a build folder: every make
# target that configures or builds a folder runs through here, so two of
# them (make test and make shell started together) never run two builds
# over one tree. One that finds the folder taken says so and waits. The lock
# is the file .lock in the folder; make clean keeps it.
# Usage: scripts/locked.sh BUILD_DIR command...
if [ $# -lt 2 ]; then
    echo "usage: scripts/locked.sh BUILD_DIR command..." >&2
    exit 2
fi
build=$1
shift
mkdir -p "$build" || exit 2
exec 9>>"$build/.lock" || exit 2
if ! flock -n 9; then
    echo "Waiting for another make that builds in $build/ to finish..." >&2
    flock 9 || exit 2
fi
# The command does not hold the lock itself: a program it leaves running
# keeps no one waiting.
"$@" 9>&-
