#!/bin/sh
# A short scripted session in the stand-in shell with the plug-in loaded.
build="$1"
here="$(cd "$(dirname "$0")" && pwd)"
# Without a sound card the plug-in's sounds go to ALSA's null device.
ls /dev/snd/pcm* >/dev/null 2>&1 || export ALSA_CONFIG_PATH="$here/alsa-null.conf"
"$build/wine-run" "$build/bin/standin-shell.exe" -v "$here/demo.script" | cat
