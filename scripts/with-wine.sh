#!/bin/sh
# Runs a command that uses a build folder's Wine programs, once the folder is
# known to be one: an absolute path holding the wine-run that CMake wrote.
# Wine's debug messages are off; the exit code is the command's. Each
# wine-run keeps its prefix's Wine server up while it is used, so nothing is
# started or stopped here, and no run ends the programs of another (a make
# shell in another terminal).
# Usage: scripts/with-wine.sh BUILD_DIR command...
usage="usage: scripts/with-wine.sh BUILD_DIR command... (BUILD_DIR an absolute path)"
if [ $# -lt 2 ]; then
    echo "$usage" >&2
    exit 2
fi
build="$1"
shift
case "$build" in
/*) ;;
*)
    echo "with-wine.sh: the build folder must be an absolute path: $build" >&2
    exit 2
    ;;
esac
if [ ! -d "$build" ]; then
    echo "with-wine.sh: no such build folder: $build" >&2
    exit 2
fi
if [ ! -x "$build/wine-run" ]; then
    echo "with-wine.sh: $build has no wine-run: configure it first (make build)" >&2
    exit 2
fi
export WINEDEBUG=-all
exec "$@"
