#!/bin/sh
# Two interactive shells started as make shell starts them, and a test run
# started as make test starts its tests, all at once: none ends another, and
# the settings saved in the shells' prefix are still there after the test
# run has cleared the settings key in its own prefix.
#
# It works on a copy of the build folder's Wine wrappers, each with the path
# of the build folder replaced by that of the copy: the shells' prefix there
# is a hard-linked copy of the scratch prefix, so the user's own prefix is
# never touched; the tests' prefix is the scratch prefix itself.
#
# Usage: sh tests/shell_sessions_test.sh BUILD_DIR EMULATOR WINESERVER
# (EMULATOR: the program that runs each test, as CTest was configured).
# Exits 77 (skipped) when tmux is missing and cannot be installed.
build=$(cd "${1:?usage: shell_sessions_test.sh BUILD_DIR EMULATOR WINESERVER}" && pwd) || exit 1
emulator=${2:?the emulator that runs the tests}
wineserver=${3:?the wineserver of the build}
. "$(dirname "$0")/support/terminal.sh"
require_tmux

failures=0
fail() {
    echo "FAILED: $*"
    current=$session
    for session in a b; do
        echo "---- screen of shell $session ----"
        screen
    done
    session=$current
    echo "----------------"
    failures=$((failures + 1))
}

# The scratch prefix exists once a program has run in it.
"$build/scratch/wine-run" cmd /c exit >/dev/null 2>&1

# The copy of the build folder, beside it for the hard links.
copy=$(mktemp -d "$build/sessions-test.XXXXXX") || exit 1
cleanup() {
    tm kill-server >/dev/null 2>&1
    WINEPREFIX="$copy/wineprefix" "$wineserver" -k >/dev/null 2>&1
    rm -rf "$copy"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
mkdir "$copy/scratch"
for wrapper in wine-run scratch/wine-run; do
    sed "s|$build/|$copy/|g" "$build/$wrapper" >"$copy/$wrapper"
    chmod +x "$copy/$wrapper"
done
case "$emulator" in
"$build"/*) emulator="$copy/${emulator#"$build"/}" ;;
esac
ln -s "$build/scratch/wineprefix" "$copy/scratch/wineprefix"
# Wine rewrites a registry file that has other links in place, so the
# registry files are real copies.
cp -al "$build/scratch/wineprefix" "$copy/wineprefix" 2>/dev/null ||
    { rm -rf "$copy/wineprefix"; cp -a "$build/scratch/wineprefix" "$copy/wineprefix"; }
for file in "$copy"/wineprefix/*.reg; do
    rm "$file"
    cp -p "$build/scratch/wineprefix/${file##*/}" "$file"
done

# The two shells, as make shell runs them.
for session in a b; do
    tm new-session -d -s "$session" -x 100 -y 30 \
        "'$copy/wine-run' '$build/bin/standin-shell.exe';
         echo \"[shell $session ended: \$?]\"; sleep 60" || {
        echo "FAILED: cannot start tmux"
        exit 1
    }
done
for session in a b; do
    wait_for "standin>" || { fail "shell $session shows no prompt"; exit 1; }
done

session=a
type_text "clavonet /K:F5 /S"
press Enter
wait_for "Settings saved to the registry (HKCU)." || fail "shell a should have saved the hotkey F5"

# A test run, as make test runs its tests: it clears the settings key under
# both roots in its own prefix, and ends.
for root in HKCU HKLM; do
    "$emulator" reg delete "$root\\Software\\Tarnwick\\Clavonet" /f >/dev/null 2>&1
done
"$emulator" "$build/bin/standin-shell.exe" -c "echo the tests ran" >"$copy/tests.out" 2>&1
code=$?
[ "$code" -eq 0 ] && grep -q "the tests ran" "$copy/tests.out" ||
    fail "the test run should have run and ended with 0, not $code: $(cat "$copy/tests.out")"

# Both shells are still there, and the saved settings with them.
session=b
type_text "clavonet /R"
press Enter
wait_for "Settings restored from the registry (HKCU)." ||
    fail "shell b should still run and find the settings saved in its prefix"
wait_for "/K : F5" || fail "shell b should have restored the hotkey F5"
session=a
type_text "echo a is still here"
press Enter
wait_for_line "a is still here" || fail "shell a should still run"

# One shell ending leaves the other running; each ends with its last result.
session=b
type_text "exit"
press Enter
wait_for "[shell b ended: 0]" || fail "shell b should end with 0"
session=a
type_text "echo a after b"
press Enter
wait_for_line "a after b" || fail "shell a should still run after shell b ended"
type_text "clavonet /K:Bogus"
press Enter
type_text "exit"
press Enter
wait_for "[shell a ended: 1]" || fail "shell a should end with its last result, 1"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "Shell sessions and a test run at once end none of each other, and saved settings stay."
