#!/bin/sh
# The stand-in shell run from scripts: its options, checked before the
# plug-in is loaded; its exit code, the result of its last command; the
# plug-in's help box written to the terminal when Wine has no display; and
# the plug-in's sounds played without ALSA's complaints on a machine without
# a sound card.
#
# Usage: sh tests/shell_commands_test.sh BUILD_DIR
build=$(cd "${1:?usage: shell_commands_test.sh BUILD_DIR}" && pwd) || exit 1
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
trap 'exit 1' INT TERM HUP
# No display: the help box must come to the terminal, never to a screen.
unset DISPLAY WAYLAND_DISPLAY
failures=0

fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

# Runs the shell with these arguments and standard input; leaves its exit
# code in $code, its output in $work/out and $work/err.
shell() {
    "$build/scratch/wine-run" "$build/bin/standin-shell.exe" "$@" >"$work/out" 2>"$work/err"
    code=$?
}

# The bytes of a file, with control characters shown, for a failure report.
shown() { od -An -c "$1" | head -n 8; }

# Options: an error or the help, on exit codes 2 and 0, before anything is
# loaded: the plug-in announces itself when it loads, and a plug-in file that
# does not exist would fail to load.
printf 'standin-shell: unknown option: -x\r\nTry standin-shell --help.\r\n' >"$work/unknown"
printf 'standin-shell: -c needs a command\r\nTry standin-shell --help.\r\n' >"$work/no-command"
printf 'standin-shell: -p needs a plug-in file\r\nTry standin-shell --help.\r\n' >"$work/no-plugin"
printf 'standin-shell: one script only: a.txt or b.txt\r\nTry standin-shell --help.\r\n' >"$work/two-scripts"
while read -r message arguments; do
    # shellcheck disable=SC2086  # the arguments hold no blanks
    shell -p nothere.dll $arguments </dev/null
    [ "$code" -eq 2 ] || fail "$arguments: exit code $code, not 2"
    [ -s "$work/out" ] && fail "$arguments: standard output should be empty: $(shown "$work/out")"
    cmp -s "$work/$message" "$work/err" || fail "$arguments: standard error is $(shown "$work/err")"
done <<EOF
unknown     -x
unknown     -c echo -x
no-command  -c
no-plugin   -p
two-scripts a.txt b.txt
EOF

for help in --help -h /?; do
    shell -p nothere.dll "$help" </dev/null
    [ "$code" -eq 0 ] || fail "$help: exit code $code, not 0"
    [ "$(head -n 1 "$work/out")" = "$(printf 'usage: standin-shell [-p plugin.dll] [-v] [-c command]... [script] [-i]\r')" ] ||
        fail "$help: the usage should come first, not $(head -n 1 "$work/out")"
    grep -q " loaded\.  " "$work/out" && fail "$help: the plug-in should not have been loaded"
    [ -s "$work/err" ] && fail "$help: standard error should be empty: $(cat "$work/err")"
done

# The exit code is the result of the last command: of the plug-in's command,
# of the key handler (0 taken, 1 passed on), of a usage request; exit ends
# with its code or, without one, with the last result; comments change
# nothing.
while IFS='|' read -r expected first second; do
    shell -c "$first" -c "$second" </dev/null
    [ "$code" -eq "$expected" ] || fail "-c '$first' -c '$second': exit code $code, not $expected"
done <<'EOF'
0|echo first|clavonet /K:F5
1|echo first|clavonet /K:Bogus
0|clavonet /K:Bogus|echo later
1|clavonet /K:Bogus|# a comment
1|echo first|clavonet /D /R
0|echo first|key 0x1002E dir
1|echo first|key 0x1003F dir
1|echo first|no-such-command
0|echo first|usage clavonet
1|echo first|usage something-else
1|echo first|help something-else
4|exit 4|echo never
1|clavonet /K:Bogus|exit
2|echo first|exit four
EOF

# The same for the lines of a script, on standard input or in a file, and a
# script that cannot be opened.
printf 'echo one\r\nclavonet /K:Bogus\r\n' >"$work/failing.txt"
printf 'clavonet /K:Bogus\nclavonet /K:F5\n' >"$work/passing.txt"
shell <"$work/failing.txt"
[ "$code" -eq 1 ] || fail "a script on standard input ending in an error: exit code $code, not 1"
shell "$work/passing.txt" </dev/null
[ "$code" -eq 0 ] || fail "a script file ending in a success: exit code $code, not 0"
shell "$work/missing.txt" </dev/null
[ "$code" -eq 1 ] || fail "a missing script: exit code $code, not 1"
printf 'standin-shell: cannot open %s\r\n' "$work/missing.txt" | cmp -s - "$work/err" ||
    fail "a missing script: standard error is $(shown "$work/err")"

# What the commands wrote, after the line with which the plug-in announced
# itself as it loaded.
commands_output() { tail -n +2 "$work/out"; }

# The -c commands run first, then the script.
printf 'echo two\n' >"$work/two.txt"
shell -c "echo one" "$work/two.txt" </dev/null
printf 'one\r\ntwo\r\n' >"$work/expected"
commands_output | cmp -s "$work/expected" - || fail "-c then a script: the output is $(shown "$work/out")"

# help clavonet without a display: the box's caption, a blank line, and the
# same help text that clavonet /? writes.
shell -c "clavonet /?" </dev/null
{ printf 'Clavonet Plugin Help\r\n\r\n'; commands_output; } >"$work/expected"
shell -c "help clavonet" </dev/null
[ "$code" -eq 0 ] || fail "help clavonet: exit code $code, not 0"
grep -q "CLAVONET /C: /D /E: /K: /L /R /S" "$work/expected" || fail "clavonet /? wrote no help text"
commands_output | cmp -s "$work/expected" - ||
    fail "help clavonet should write the caption and the help text; it wrote $(shown "$work/out")"

# Sounds played while the shell runs on: without a sound card they go to
# ALSA's null device, with no complaints from ALSA about the missing card.
shell -c "key 0x1002E dir" -c hold-clipboard -c release-clipboard \
    -c "key 0x1002E dir" -c hold-clipboard -c release-clipboard </dev/null
grep -q "ALSA" "$work/err" && fail "the sounds should play without ALSA's complaints: $(head -n 3 "$work/err")"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "The shell's options, exit codes and help box work."
