#!/bin/sh
# A short session in the stand-in shell with the plug-in loaded.
build="$1"
"$build/wine-run" "$build/bin/standin-shell.exe" "$(dirname "$0")/demo.script"
