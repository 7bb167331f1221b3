#!/bin/sh
# Runs every test of a build folder under Wine and, when all of them pass,
# records which clavonet.dll they ran on: its SHA-256 in
# BUILD_DIR/tests-passed.sha256 (sha256sum's form), the record make dist
# requires. A run that fails, or one during which the DLL changed, leaves no
# record.
# Usage: scripts/run-suite.sh [--unless-passed] BUILD_DIR (an absolute path)
#   --unless-passed: run only when the record does not match the DLL as it is.
unless_passed=false
if [ "$1" = --unless-passed ]; then
    unless_passed=true
    shift
fi
build=${1:?usage: scripts/run-suite.sh [--unless-passed] BUILD_DIR}
record="$build/tests-passed.sha256"
dll_hash() { (cd "$build" && sha256sum bin/clavonet.dll); }

if $unless_passed && (cd "$build" && sha256sum --check --status tests-passed.sha256 2>/dev/null); then
    exit 0
fi
if $unless_passed; then
    echo "The tests have not passed on $build/bin/clavonet.dll as it is now: running them."
fi
rm -f "$record"
before=$(dll_hash) || exit 1
ctest --test-dir "$build" --output-on-failure || exit
if [ "$(dll_hash)" != "$before" ]; then
    echo "run-suite.sh: $build/bin/clavonet.dll changed while the tests ran: not recorded as tested" >&2
    exit 1
fi
printf '%s\n' "$before" >"$record"
