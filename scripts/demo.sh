#!/bin/sh
# A short scripted session in the stand-in shell with the plug-in loaded. It
# runs in the build's scratch prefix: the settings it saves are not the user's.
build="$1"
here="$(cd "$(dirname "$0")" && pwd)"
"$build/scratch/wine-run" "$build/bin/standin-shell.exe" -v "$here/demo.script" | cat
