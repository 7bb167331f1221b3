#!/bin/sh
# The stand-in shell unloads the plug-in right after a hotkey copy, while the
# copy's sound plays: by "restart" (unload, load again) and by "exit". The
# shell never loads winmm.dll itself, so the plug-in's import is its only
# reference. Every kind of sound, 20 tries each way; a fault either ends the
# shell early (no "alive", a non-zero exit) or leaves it hanging in Wine's
# debugger (the time limit).
#
# Two endings are Wine's, not a fault, once the output shows every command
# done; each is counted and reported:
# - about once in 150 processes that end right after a sound, on a busy
#   machine, Wine's server kills the process with SIGKILL while it winds
#   down (exit status 137). A program without the plug-in that plays a
#   sound through winmm.dll, stops it and ends meets the same end as often.
# - far more rarely (about once in 500 runs of this test, under load; a
#   bounded run of 3,500 exits beside busy loops met none), a Linux SIGSEGV
#   as the process winds down (exit status 139). Wine turns a fault of
#   Windows code, the plug-in's or that of a sound it left playing, into an
#   exception, not a Linux signal: it writes "wine: Unhandled ..." and ends
#   the process with the exception's code (a page fault in ShutdownPlugin:
#   exit status 5) or lets the exit go on. A SIGSEGV is Wine's own, as when
#   its signal handling meets a sound thread that ends with the process.
# A line "wine: Unhandled" fails the run whatever its exit status.
#
# Usage: sh tests/unload_shell_test.sh BUILD_DIR
build=$(cd "${1:?usage: unload_shell_test.sh BUILD_DIR}" && pwd) || exit 1
source=$(cd "$(dirname "$0")/.." && pwd) || exit 1
# The tests' own prefix; without a sound card it plays into ALSA's null device.
run="$build/scratch/wine-run"

wav=$("$run" winepath -w "$source/sounds/success.wav" 2>/dev/null | tr -d '\r')
[ -n "$wav" ] || { echo "FAILED: no Windows path for $source/sounds/success.wav"; exit 1; }

failures=0
killed=0
segv=0
log=$(mktemp) || exit 1
trap 'rm -f "$log"' EXIT
# Runs the shell with the given -c commands; its output is in $out. The
# output goes through a file: Wine's helper processes may keep a pipe open
# for seconds after the shell has ended.
shell() {
    timeout 30 "$run" "$build/bin/standin-shell.exe" -c "set noloadmsg=1" "$@" >"$log" 2>&1
    status=$?
    out=$(cat "$log")
    return $status
}

# Whether the last shell ended cleanly, having printed the line $1 and no
# fault of Windows code: exit code 0, or one of Wine's two endings once that
# line was out.
ended_cleanly() {
    printf '%s\n' "$out" | grep -q "$1" || return 1
    ! printf '%s\n' "$out" | grep -q '^wine: Unhandled' || return 1
    case $status in
    0) ;;
    137) killed=$((killed + 1)) ;;
    139) segv=$((segv + 1)) ;;
    *) return 1 ;;
    esac
}

for sound in Success Asterisk Default "\"$wav\""; do
    # 20 copies, each followed at once by a restart, in one shell.
    set -- -c "clavonet /C:$sound"
    i=0
    while [ $i -lt 20 ]; do
        set -- "$@" -c "key Alt-C dir /s" -c restart
        i=$((i + 1))
    done
    shell "$@" -c "echo alive"
    if [ "$(printf '%s\n' "$out" | grep -c '^key Alt-C: taken')" -ne 20 ] || ! ended_cleanly '^alive'; then
        printf 'FAILED: 20 restarts right after a copy with the sound %s (exit %s)\n' "$sound" "$status"
        printf '%s\n' "$out" | tail -n 20
        failures=$((failures + 1))
    fi
done

# 20 shells that each end right after a copy.
i=0
for sound in Success Asterisk Default "\"$wav\""; do
    for try in 1 2 3 4 5; do
        shell -c "clavonet /C:$sound" -c "key Alt-C dir /s" -c exit
        if ! ended_cleanly '^key Alt-C: taken'; then
            printf 'FAILED: exit right after a copy with the sound %s, try %s (exit %s)\n' "$sound" "$try" "$status"
            printf '%s\n' "$out" | tail -n 20
            failures=$((failures + 1))
        fi
        i=$((i + 1))
    done
done

[ $killed -eq 0 ] || echo "$killed shell(s) killed by Wine's server after their last command"
[ $segv -eq 0 ] || echo "$segv shell(s) ended by a SIGSEGV in Wine after their last command"
[ $failures -eq 0 ] && echo "20 restarts and $i exits right after a copy, with four kinds of sound: no fault"
[ $failures -eq 0 ]
