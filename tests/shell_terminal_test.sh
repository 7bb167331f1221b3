#!/bin/sh
# The stand-in shell's interactive prompt in a real terminal, used as a
# person would: the shell runs under Wine, as make shell runs it (through
# scripts/terminal-keys.py), in a tmux window of a private tmux server; keys
# are typed with send-keys and the screen is read back with capture-pane.
# Checks line editing with tmux's own Home and End, Ctrl-U, Ctrl-L and Esc,
# the default hotkey Alt-C copying the line while the line stays as typed,
# keys that are not the hotkey passed on, the modifier keys of the key event reaching the plug-in, a
# legacy host and a host that reports keys by name, the clavonet command,
# a line taken as typed (a UNC path keeps its two backslashes), and Ctrl-D
# and exit ending the shell with their exit codes. Every check waits for
# the screen it needs, never for a fixed time.
#
# Usage: sh tests/shell_terminal_test.sh BUILD_DIR
# Exits 77 (skipped) when tmux is missing and cannot be installed.
build=$(cd "${1:?usage: shell_terminal_test.sh BUILD_DIR}" && pwd) || exit 1
source=$(cd "$(dirname "$0")/.." && pwd) || exit 1
. "$(dirname "$0")/support/terminal.sh"
require_tmux

session=test
failures=0
trap 'tm kill-server >/dev/null 2>&1' EXIT
trap 'exit 1' INT TERM HUP

# The last line on the screen: the prompt with the line being edited.
prompt_line() { screen | tail -n 1 | sed 's/ *$//'; }

fail() {
    printf 'FAILED: %s\n' "$*"
    echo "---- screen ----"
    screen
    echo "----------------"
    failures=$((failures + 1))
}

prompt_reads() { [ "$(prompt_line)" = "$1" ]; }
screen_reads() { [ "$(screen)" = "$1" ]; }

# Waits until the prompt line is exactly $1; a failure names $2.
expect_prompt() {
    eventually prompt_reads "$1" || fail "$2: the prompt line should read [$1] but reads [$(prompt_line)]"
}

# How many lines on the screen are exactly $1.
count_lines() { screen | sed 's/ *$//' | grep -cxF -- "$1"; }

# Runs a command at the prompt, once it shows as typed, and waits for a text
# of its output, or for the next prompt when no text is given.
run() {
    type_text "$1"
    expect_prompt "standin> $1" "typing '$1'"
    press Enter
    if [ $# -gt 1 ]; then
        wait_for "$2" || fail "'$1' should print [$2]"
    else
        expect_prompt "standin>" "'$1'"
    fi
}

new_session() {
    tm new-session -d -s test -x 120 -y 60 \
        "python3 '$source/scripts/terminal-keys.py' '$build/scratch/wine-run' '$build/bin/standin-shell.exe';
         echo \"[shell ended: \$?]\"; sleep 60"
}

# A tmux server that fails to start (seen once on a loaded machine: "server
# exited unexpectedly") is tmux's, not the shell's: it gets a second try.
start_shell() {
    new_session || { sleep 1 && new_session; } || {
        echo "FAILED: cannot start tmux"
        exit 1
    }
    wait_for "standin>" || { fail "the shell shows no prompt"; exit 1; }
}
start_shell

# The command reaches the plug-in; /D makes the default hotkey Alt-C whatever
# the registry of the prefix holds.
run "clavonet /D" "Default plugin settings restored."
wait_for "    Clavonet hotkey . . . . . . . /K : Alt-C" || fail "clavonet /D should report the hotkey Alt-C"

# Line editing: Home, Delete, End, Backspace, Left, typing in the middle,
# Ctrl-U; Home and End as tmux sends them, ESC [ 1 ~ and ESC [ 4 ~.
type_text "xecho Hello World!!"
expect_prompt "standin> xecho Hello World!!" "typing"
press Home DC
expect_prompt "standin> echo Hello World!!" "Home, Delete"
press End BSpace
expect_prompt "standin> echo Hello World!" "End, Backspace"
press Left Left Left Left Left Left
type_text "big "
expect_prompt "standin> echo Hello big World!" "Left, typing in the middle"
press Left Left Left Left C-u
expect_prompt "standin> big World!" "Ctrl-U erases up to the cursor"
press End Left C-u
expect_prompt "standin> !" "Ctrl-U after End and Left"
press Escape
expect_prompt "standin>" "Esc on its own clears the line"
type_text "xecho Hello World!"
press Home DC End Left Left Left Left Left Left
type_text "big "
expect_prompt "standin> echo Hello big World!" "the line typed again"

# Alt-C: the plug-in takes the key, the clipboard holds exactly the line, and
# the line is still being edited, with the cursor where it was.
press M-c
wait_for 'key Alt-C (0x1002E): taken; clipboard: "echo Hello big World!"' ||
    fail "Alt-C should put exactly the line on the clipboard"
expect_prompt "standin> echo Hello big World!" "after Alt-C"

# Keys that are not the hotkey are passed on and edit nothing.
press F5 M-x
type_text "old "
expect_prompt "standin> echo Hello big old World!" "F5 and Alt-X, then typing"
[ "$(screen | grep -c ': taken;')" -eq 1 ] || fail "only Alt-C should have been taken"
press Enter
wait_for_line "Hello big old World!" || fail "Enter should run the edited line"
expect_prompt "standin>" "a new prompt after Enter"

# Ctrl-L clears the screen and leaves the prompt, with its line, at the top.
type_text "y"
expect_prompt "standin> y" "typing y"
press C-l
eventually screen_reads "standin> y" || fail "Ctrl-L should leave only the prompt, with its line, on the screen"
press BSpace

# The plug-in sees the event's modifier keys: the host reports Ctrl-Shift-F1
# as Shift-F1 (0x10054) and the plug-in adds Ctrl-Shift from the held keys.
run "clavonet /K:Ctrl-Shift-F1" "/K : Ctrl-Shift-F1"
type_text "dir /w"
press S-F1 M-c
type_text "x"
expect_prompt "standin> dir /wx" "Shift-F1 and Alt-C with the hotkey Ctrl-Shift-F1"
press BSpace C-S-F1
wait_for 'key Ctrl-Shift-F1 (0x10054): taken; clipboard: "dir /w"' ||
    fail "Ctrl-Shift-F1 should be taken with the hotkey Ctrl-Shift-F1"
expect_prompt "standin> dir /w" "after Ctrl-Shift-F1"
press Escape
expect_prompt "standin>" "Escape clears the line"

# A legacy host reports keys by code only.
run "set _4ver=23"
run "restart"
run "clavonet /D" "/K : Alt-C"
type_text "legacy host"
press M-c
wait_for 'key Alt-C (0x1002E): taken; clipboard: "legacy host"' ||
    fail "a legacy host's Alt-C should be taken"
press Escape
expect_prompt "standin>" "Escape"

# A current host that reports a key by its name alone.
run "set _4ver=30"
run "restart"
run "set keyreport=name"
run "clavonet /D" "/K : Alt-C"
type_text "by name"
press M-c
wait_for 'key Alt-C (0x1002E): taken; clipboard: "by name"' ||
    fail "Alt-C reported by name should be taken"
expect_prompt "standin> by name" "after Alt-C by name"
press Escape
expect_prompt "standin>" "Escape"

# A line is taken as typed, as the host takes it, escapes and all: a UNC
# path keeps both its backslashes, and \u0041 is six characters. The
# clipboard shows as typed too.
run 'clavonet /C:\\server\share\x.wav' 'File not found: "\\server\share\x.wav"'
type_text 'copy \\server\share\x.wav \u0041'
press M-c
wait_for 'key Alt-C (0x1002E): taken; clipboard: "copy \\server\share\x.wav \u0041"' ||
    fail "Alt-C should copy the typed line as it was typed"
press Escape
expect_prompt "standin>" "Escape"
run 'echo \\server \u0041'
screen_holds_line '\\server \u0041' || fail "echo should print the typed line as it was typed"

# Ctrl-D ends the shell on an empty line only; the shell's exit code is the
# result of the last command.
run "clavonet /K:Bogus" "Unknown key name"
type_text "not empty"
press C-d
expect_prompt "standin> not empty" "Ctrl-D on a line with text"
# Esc, once it has cleared the line: an Esc still unread when the next key
# comes is read with it, as Alt and that key.
press Escape
expect_prompt "standin>" "Escape"
press C-d
wait_for "[shell ended: 1]" || fail "Ctrl-D on an empty line should end the shell with the last result, 1"

# exit with a code ends the shell with it, through terminal-keys.py.
tm kill-session -t test
start_shell
run "exit 7" "[shell ended: 7]"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "The interactive shell works in a terminal."
