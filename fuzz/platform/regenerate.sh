#!/bin/sh
# Runs the two Windows programs of this folder under Wine: character_types.c
# writes fuzz/fake/character_types.cpp, the character classes the fake
# platform answers with, and registry_probe.c shows what RegQueryValueExW
# writes, which must match registry_probe.txt, what the fake registry
# copies. Needs mingw-w64 and wine64 (make deps); takes about 20 seconds,
# most of it for a Wine prefix of its own that is deleted at the end.
#   fuzz/platform/regenerate.sh
set -eu
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'WINEPREFIX="$work/prefix" /usr/lib/wine/wineserver -k 2>/dev/null; rm -rf "$work"' EXIT
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

for program in character_types registry_probe; do
    x86_64-w64-mingw32-gcc-posix -std=c11 -O2 -Wall -Wextra -Werror -o "$work/$program.exe" \
        "$here/$program.c"
done
/usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1
/usr/lib/wine/wine64 "$work/character_types.exe" >"$here/../fake/character_types.cpp"
echo "wrote fuzz/fake/character_types.cpp: $(grep -c '{0x' "$here/../fake/character_types.cpp") lines of runs"
/usr/lib/wine/wine64 "$work/registry_probe.exe" >"$work/registry_probe.txt"
if diff -u "$here/registry_probe.txt" "$work/registry_probe.txt"; then
    echo "RegQueryValueExW answers as registry_probe.txt says"
else
    echo "RegQueryValueExW answers otherwise than registry_probe.txt says: the fake registry must follow"
    exit 1
fi
