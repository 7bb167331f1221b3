#!/bin/sh
# Runs a build folder's whole suite several times in a row beside two busy
# loops at its own priority, which keep both cores of a 2-core machine busy:
# no test's verdict may depend on how busy the machine is. Each pass ends
# with a line "== pass N of PASSES beside two busy loops: S s" (make figures
# reads them); the first pass that fails ends the run, with exit code 1.
# Usage: scripts/busy-suite.sh BUILD_DIR [PASSES]
#   BUILD_DIR: an absolute path, built (make build); PASSES: 3 by default.
build=${1:?usage: scripts/busy-suite.sh BUILD_DIR [PASSES]}
passes=${2:-3}

busy_loop() { while :; do :; done; }
busy_loop &
first=$!
busy_loop &
second=$!
trap 'kill $first $second' EXIT
trap 'exit 1' INT TERM HUP

pass=1
while [ "$pass" -le "$passes" ]; do
    started=$(date +%s)
    ctest --test-dir "$build" --output-on-failure || {
        echo "== pass $pass of $passes beside two busy loops: FAILED"
        exit 1
    }
    echo "== pass $pass of $passes beside two busy loops: $(($(date +%s) - started)) s"
    pass=$((pass + 1))
done
