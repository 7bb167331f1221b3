#!/bin/sh
# Runs the fuzz targets built in BUILD (by make fuzz or make test).
#   fuzz/run.sh replay BUILD           every seed corpus once, as a regression test
#   fuzz/run.sh fuzz BUILD SECONDS     every target for SECONDS; a finding leaves
#                                      its reproducer, minimized, in BUILD/findings/<target>/
set -u
mode=$1
build=$(cd "$2" && pwd)
seconds=${3:-300}
corpus=$(cd "$(dirname "$0")" && pwd)/corpus

# Target and the longest input it is given, in bytes.
targets="tokenizer:24576 hotkey_name:4096 sound_argument:20480 load_settings:12288 settings_command:24576"

passed=0
failed=0
for entry in $targets; do
    target=${entry%%:*}
    max_len=${entry#*:}
    program=$build/${target}_fuzzer
    log=$build/logs/$target.log
    mkdir -p "$build/logs"
    if [ "$mode" = replay ]; then
        if "$program" -runs=0 -max_len="$max_len" "$corpus/$target" >"$log" 2>&1; then
            passed=$((passed + 1))
            echo "replayed $target: $(ls "$corpus/$target" | wc -l) inputs"
        else
            failed=$((failed + 1))
            echo "replay of $target FAILED; log: $log"
            tail -n 30 "$log"
        fi
        continue
    fi

    findings=$build/findings/$target
    mkdir -p "$build/corpus/$target" "$findings"
    if "$program" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$findings/" "$build/corpus/$target" "$corpus/$target" >"$log" 2>&1; then
        passed=$((passed + 1))
        echo "$target: $(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n 1)"
    else
        failed=$((failed + 1))
        reproducer=$(ls -t "$findings"/crash-* "$findings"/leak-* "$findings"/timeout-* "$findings"/oom-* 2>/dev/null | head -n 1)
        echo "$target FOUND A FAULT; log: $log"
        grep -E 'FINDING|ERROR: |runtime error|SUMMARY' "$log" | head -n 5
        if [ -n "$reproducer" ]; then
            minimized=$findings/minimized-$(basename "$reproducer")
            "$program" -minimize_crash=1 -max_total_time=60 -max_len="$max_len" \
                -exact_artifact_path="$minimized" "$reproducer" >"$log.minimize" 2>&1
            [ -f "$minimized" ] || minimized=$reproducer
            echo "reproducer: $minimized"
            echo "replay it:  $program $minimized"
        fi
    fi
done
echo "$mode: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
