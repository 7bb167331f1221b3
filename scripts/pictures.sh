#!/bin/sh
# Draws docs/hotkeys-current.svg and docs/hotkeys-legacy.svg from the
# hotkey list the built plug-in itself prints (clavonet /L).
set -e
build="$1"
here="$(cd "$(dirname "$0")" && pwd)"
docs="$here/../docs"
mkdir -p "$docs"
draw() {  # generation, host version, title
    "$build/scratch/wine-run" "$build/bin/standin-shell.exe" -c "set noloadmsg=1" -c "set _4ver=$2" -c restart \
        -c "clavonet /L" | grep -v ' loaded\.  ' > "$build/hotkeys-$1.txt"
    python3 "$here/hotkey_picture.py" "$build/hotkeys-$1.txt" "$3" > "$docs/hotkeys-$1.svg"
}
draw current 30 "Hotkeys on hosts of version 24 and later"
draw legacy 23 "Hotkeys on hosts up to version 23"
echo "Wrote $docs/hotkeys-current.svg and $docs/hotkeys-legacy.svg"
