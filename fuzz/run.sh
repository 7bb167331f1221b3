#!/bin/sh
# Runs the fuzz targets and the exhaustive checks built in BUILD (by make
# fuzz or make test). Every file a mode writes goes under BUILD, never into
# the working folder.
#   fuzz/run.sh replay BUILD           every seed corpus once, as a regression test
#   fuzz/run.sh exhaustive BUILD       every exhaustive check: each bounded space whole
#   fuzz/run.sh fuzz BUILD SECONDS     every target for SECONDS; a finding leaves
#                                      its reproducer, minimized, in BUILD/findings/<target>/
# A target checks each input from a freshly reset state, so a reproducer
# fails on its own: after a finding the minimized reproducer is run alone,
# and the run says whether it still fails.
set -u
mode=$1
build=$(cd "$2" && pwd)
seconds=${3:-300}
corpus=$(cd "$(dirname "$0")" && pwd)/corpus
dictionaries=$(cd "$(dirname "$0")" && pwd)/dictionaries
cd "$build" || exit 1

# Target and the longest input it is given, in bytes: a text reaches any
# length in a few bytes (support/fuzz_input.h).
targets="tokenizer:4096 hotkey_name:4096 sound_argument:4096 load_settings:8192 settings_command:8192 wave_length:4096"

# Whether the program fails on the input alone, with a finding of its own.
fails_alone() {
    "$1" -timeout=10 "$2" >"$3" 2>&1 && return 1
    grep -qE 'FINDING|ERROR: |runtime error' "$3"
}

# The seed whose content a crash file holds: libFuzzer names it by its SHA-1.
# libFuzzer runs the empty input before the seeds; it is no file of them.
seed_of() {
    hash=${2##*-}
    [ "$hash" = da39a3ee5e6b4b0d3255bfef95601890afd80709 ] && { echo "the empty input ($2)"; return; }
    for seed in "$1"/*; do
        [ "$(sha1sum <"$seed" | cut -c1-40)" = "$hash" ] && { echo "$seed"; return; }
    done
    echo "$2"
}

# The exhaustive checks, each a program that prints a line per space it
# covers; a finding names the input and stops it.
checks="tokenizer_space hotkey_name_space sound_argument_space settings_command_space load_settings_space wave_length_space"

passed=0
failed=0
if [ "$mode" = exhaustive ]; then
    mkdir -p "$build/logs"
    for check in $checks; do
        log=$build/logs/$check.log
        if "$build/$check" >"$log" 2>&1; then
            passed=$((passed + 1))
            cat "$log"
        else
            failed=$((failed + 1))
            echo "$check FAILED; log: $log"
            # The finding or the sanitizer's report, and the input it was on.
            sed -n '/FINDING\|ERROR: \|runtime error/,$p' "$log" | grep -v '^  on ' | head -n 12
            grep '^  on ' "$log" | tail -n 1
        fi
    done
    echo "$mode: $passed passed, $failed failed"
    [ "$failed" -eq 0 ]
    exit
fi
for entry in $targets; do
    target=${entry%%:*}
    max_len=${entry#*:}
    program=$build/${target}_fuzzer
    log=$build/logs/$target.log
    findings=$build/findings/$target
    mkdir -p "$build/logs" "$findings"
    if [ "$mode" = replay ]; then
        # The seed that fails is written here; nothing of an earlier replay stays.
        findings=$build/findings/replay/$target
        rm -rf "$findings"
        mkdir -p "$findings"
        if "$program" -runs=0 -max_len="$max_len" -artifact_prefix="$findings/" "$corpus/$target" >"$log" 2>&1; then
            passed=$((passed + 1))
            echo "replayed $target: $(ls "$corpus/$target" | wc -l) inputs"
        else
            failed=$((failed + 1))
            echo "replay of $target FAILED; log: $log"
            tail -n 30 "$log"
            crash=$(ls "$findings"/crash-* "$findings"/leak-* "$findings"/timeout-* 2>/dev/null | head -n 1)
            [ -n "$crash" ] && echo "the seed that fails: $(seed_of "$corpus/$target" "$crash")"
        fi
        continue
    fi

    mkdir -p "$build/corpus/$target"
    # Words of the target's inputs that mutations may insert, if it has any.
    dictionary=""
    [ -f "$dictionaries/$target.dict" ] && dictionary=-dict=$dictionaries/$target.dict
    if "$program" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -print_final_stats=1 $dictionary \
        -artifact_prefix="$findings/" "$build/corpus/$target" "$corpus/$target" >"$log" 2>&1; then
        passed=$((passed + 1))
        echo "$target: $(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n 1)"
    else
        failed=$((failed + 1))
        reproducer=$(ls -t "$findings"/crash-* "$findings"/leak-* "$findings"/timeout-* "$findings"/oom-* 2>/dev/null |
            head -n 1)
        echo "$target FOUND A FAULT; log: $log"
        grep -E 'FINDING|ERROR: |runtime error|SUMMARY' "$log" | head -n 5
        if [ -n "$reproducer" ]; then
            minimized=$findings/minimized-$(basename "$reproducer")
            "$program" -minimize_crash=1 -max_total_time=60 -max_len="$max_len" \
                -exact_artifact_path="$minimized" "$reproducer" >"$log.minimize" 2>&1
            [ -f "$minimized" ] || minimized=$reproducer
            if fails_alone "$program" "$minimized" "$log.alone"; then
                echo "reproducer: $minimized (fails alone: $(grep -m 1 -E 'FINDING|ERROR: |runtime error' "$log.alone"))"
            else
                echo "reproducer: $minimized, which DOES NOT FAIL ALONE; log: $log.alone"
            fi
            echo "replay it:  $program $minimized"
        fi
    fi
done
echo "$mode: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
