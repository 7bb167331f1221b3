# Sourced by the tests that use the stand-in shell in a real terminal: a
# private tmux server, keys typed with send-keys and the screen read back with
# capture-pane. The helpers act on the tmux session named in $session; the
# test defines fail() and stops the server (tm kill-server) when it ends.

# Exits 77 (skipped) when tmux is missing and cannot be installed.
require_tmux() {
    command -v tmux >/dev/null 2>&1 && return 0
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo -n"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends tmux >/dev/null 2>&1
    command -v tmux >/dev/null 2>&1 && return 0
    echo "SKIPPED: tmux is not installed and could not be installed (apt-get install tmux)"
    exit 77
}

unset TMUX
socket="clavonet-test-$$"
tm() { tmux -L "$socket" -f /dev/null "$@"; }

# The screen as text, blank lines dropped.
screen() { tm capture-pane -p -t "$session" | sed '/^ *$/d'; }

# Runs the command until it succeeds, every tenth of a second, for at most
# two minutes: Wine under a busy machine may take long to start or to show a
# key, and a check that passes waits no longer than it takes.
eventually() {
    deadline=$(($(date +%s) + 120))
    until "$@"; do
        [ "$(date +%s)" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# Whether the screen holds the text $1; or the line $1, trailing blanks
# aside: output, told apart from the typed command that holds the same words.
screen_holds() { screen | grep -qF -- "$1"; }
screen_holds_line() { screen | sed 's/ *$//' | grep -qxF -- "$1"; }

# Waits until the screen holds the text, or the line, $1.
wait_for() { eventually screen_holds "$1"; }
wait_for_line() { eventually screen_holds_line "$1"; }

# Types text one character at a time, as a person would. The pauses between
# keys only pace the typing: a check waits for what the keys do.
type_text() {
    text=$1
    while [ -n "$text" ]; do
        rest=${text#?}
        tm send-keys -t "$session" -l -- "${text%"$rest"}"
        text=$rest
        sleep 0.03
    done
}

# Presses tmux keys one after the other (Enter, BSpace, M-c, C-S-F1...).
press() {
    for key in "$@"; do
        tm send-keys -t "$session" "$key"
        sleep 0.15
    done
}
