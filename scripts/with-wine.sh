#!/bin/sh
# Runs a command with one Wine server kept alive for the build's prefix, so
# the many short Wine runs of the tests start fast; stops it at the end.
# Usage: scripts/with-wine.sh BUILD_DIR command...
build="$1"; shift
export WINEPREFIX="$build/wineprefix"
export WINEDEBUG=-all
# Create the prefix once (the wrapper does it under a lock).
"$build/wine-run" cmd /c exit >/dev/null 2>&1
/usr/lib/wine/wineserver -p
"$@"
status=$?
/usr/lib/wine/wineserver -k 2>/dev/null
exit $status
