#!/bin/sh
# The stand-in shell run from scripts: its options, checked before the
# plug-in is loaded; a script or a plug-in that cannot be read or loaded,
# reported with the system's text before any command runs; its exit code,
# the result of its last command; the escapes that let a command hold any
# UTF-16 unit, and clip's text in the same escapes; the plug-in's help box
# written to the terminal when Wine has no display; the plug-in's sounds
# played without ALSA's complaints on a machine without a sound card; the
# user's guide's instructions for switching the hotkey off, and what it says
# of a sound without a name, against the plug-in; and terminal-keys.py,
# through which make shell runs the shell, out of a terminal.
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
    printf 'FAILED: %s\n' "$*"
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

# A script that cannot be opened, or a plug-in that cannot be loaded: exit
# code 1 and the system's text (Wine's) on standard error, before any
# command runs; and the script before the plug-in: with the shell's own
# plug-in, nothing loads it (it would announce itself on standard output).
printf 'standin-shell: cannot open %s: File not found. (error 2)\r\n' "$work/missing.txt" >"$work/no-script"
printf 'standin-shell: cannot open %s: Access denied. (error 5)\r\n' "$work" >"$work/folder-script"
printf 'standin-shell: cannot load nothere.dll: Module not found. (error 126)\r\n' >"$work/no-dll"
while IFS='|' read -r message plugin script; do
    shell ${plugin:+-p "$plugin"} -c "echo a command ran" ${script:+"$script"} </dev/null
    [ "$code" -eq 1 ] || fail "-p '$plugin' '$script': exit code $code, not 1"
    [ -s "$work/out" ] && fail "-p '$plugin' '$script': standard output should be empty: $(shown "$work/out")"
    cmp -s "$work/$message" "$work/err" || fail "-p '$plugin' '$script': standard error is $(shown "$work/err")"
done <<EOF
no-script||$work/missing.txt
folder-script||$work
no-script|nothere.dll|$work/missing.txt
no-dll|nothere.dll|$work/passing.txt
EOF

# What the commands wrote, after the line with which the plug-in announced
# itself as it loaded.
commands_output() { tail -n +2 "$work/out"; }

# Escapes: \uXXXX is one UTF-16 unit, \\ one backslash, any other backslash
# itself. clip writes the clipboard back in the same escapes, so that a lone
# surrogate and the text "\uD800" show as they were written; echo prints
# the units themselves.
while IFS='|' read -r line shown echoed; do
    shell -c "clavonet /D" -c "key Alt-C $line" -c "echo $line" </dev/null
    printf 'key Alt-C: taken; clipboard: "%s"; sound: the built-in sound\r\n%s\r\n' "$shown" "$echoed" >"$work/expected"
    commands_output | tail -n 2 | cmp -s "$work/expected" - || fail "escapes in [$line]: the output is $(shown "$work/out")"
done <<'EOF'
\uD83D\uDE00|😀|😀
\u0041\u00e9|Aé|Aé
C:\Users\Zoë\x.wav|C:\Users\Zoë\x.wav|C:\Users\Zoë\x.wav
\\uD800|\\uD800|\uD800
a\\\\b|a\\\b|a\\b
\u12 \uZZZZ|\u12 \uZZZZ|\u12 \uZZZZ
C:\\server\share|C:\server\share|C:\server\share
x\|x\|x\
EOF
# Lone surrogates reach the plug-in as they are; written out, a terminal
# would show them as U+FFFD, so only clip's text is compared.
while IFS='|' read -r line shown; do
    shell -c "clavonet /D" -c "key Alt-C $line" </dev/null
    printf 'key Alt-C: taken; clipboard: "%s"; sound: the built-in sound\r\n' "$shown" >"$work/expected"
    commands_output | tail -n 1 | cmp -s "$work/expected" - || fail "escapes in [$line]: the output is $(shown "$work/out")"
done <<'EOF'
a\uD800b|a\uD800b
\uDC00|\uDC00
\udc00\ud800\u005c|\uDC00\uD800\
\ud800\\udc00|\uD800\\udc00
EOF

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

# The user's guide's lines that switch the hotkey off, run as written: the
# clavonet commands in the shell, reg in Wine. The plug-in then loads with
# no hotkey, and /R reports None.
guide="$(dirname "$0")/../docs/user-guide.txt"
awk '/In the host:$/ { found = 1; next } found && /^  / { print substr($0, 3); block = 1; next } block { exit }' \
    "$guide" >"$work/switch-off"
[ "$(sed 's/ .*//' "$work/switch-off" | tr '\n' ' ')" = "clavonet reg clavonet " ] ||
    fail "the guide's lines that switch the hotkey off should be clavonet, reg, clavonet: $(cat "$work/switch-off")"
# The registry the guide's reg line changes; the shell's last line.
reg() {  # a reg command line as the guide writes it, run in Wine
    line=$(printf '%s' "$1" | sed 's/\\/\\\\/g')
    eval "set -- $line"
    "$build/scratch/wine-run" "$@" >/dev/null 2>&1 || fail "[$*] failed"
}
"$build/scratch/wine-run" reg delete 'HKCU\Software\Tarnwick\Clavonet' /f >/dev/null 2>&1
shell -c "clavonet /D" -c "$(sed -n 1p "$work/switch-off")" </dev/null
reg "$(sed -n 2p "$work/switch-off")"
shell -c "$(sed -n 3p "$work/switch-off")" -c "key Alt-C dir" </dev/null
printf '%s\r\n' "Clavonet v1.0.5 loaded.  Clavonet hotkey: None." "Settings restored from the registry (HKCU)." \
    "" "Clavonet v1.0.5 options:" >"$work/expected"
printf '\n%s\r\n' "    Clavonet hotkey . . . . . . . /K : None" >>"$work/expected"
printf '%s\r\n' "    Clavonet success sound  . . . /C : Success" "    Clavonet error sound  . . . . /E : Error" \
    "key Alt-C: passed on" >>"$work/expected"
cmp -s "$work/expected" "$work/out" || fail "the guide's lines should switch the hotkey off: $(shown "$work/out")"

# A saved sound number that no name stands for shows as no name, the line
# ending after the colon as the guide shows it, and plays the default sound.
reg 'reg add HKCU\Software\Tarnwick\Clavonet /v "Copy success sound" /t REG_DWORD /d 5 /f'
shell -c "set noloadmsg=1" -c restart -c "clavonet /K:Alt-C" -c "key Alt-C dir" </dev/null
grep -qxF "      Clavonet success sound  . . . /C : " "$guide" || fail "the guide should show a sound without a name"
printf '%s\r\n' "    Clavonet success sound  . . . /C : " "    Clavonet error sound  . . . . /E : Error" \
    "key Alt-C: taken; clipboard: \"dir\"; sound: the system's default sound" >"$work/expected"
tail -n 3 "$work/out" | cmp -s "$work/expected" - || fail "sound 5 should show no name and play the default: $(shown "$work/out")"
"$build/scratch/wine-run" reg delete 'HKCU\Software\Tarnwick\Clavonet' /f >/dev/null 2>&1

# terminal-keys.py out of a terminal runs the command itself, with its
# output and exit code.
python3 "$(dirname "$0")/../scripts/terminal-keys.py" "$build/scratch/wine-run" "$build/bin/standin-shell.exe" \
    -c "set noloadmsg=1" -c "echo through terminal-keys" -c "exit 5" </dev/null >"$work/out" 2>"$work/err"
code=$?
[ "$code" -eq 5 ] || fail "terminal-keys.py: exit code $code, not 5"
tail -n 1 "$work/out" | cmp -s - "$(printf 'through terminal-keys\r\n' >"$work/expected" && echo "$work/expected")" ||
    fail "terminal-keys.py: the output is $(shown "$work/out")"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "The shell's options, exit codes and help box work."
