#!/bin/sh
# The scripts around the build: install-deps.sh, neither root nor allowed to
# use sudo, says what to install instead of failing in sudo, and with sudo
# installs through it;
# locked.sh makes a second build of one folder wait, and says so; run-suite.sh
# records the DLL that the whole suite passed on, and only that one;
# check-layers.sh refuses an include from a folder above or of another
# folder's private header; make clean keeps the user's Wine prefixes, which
# make clean-prefix deletes; make shell, demo, pictures and bench build no
# test program.
#
# Usage: sh tests/setup_scripts_test.sh BUILD_DIR
build=$(cd "${1:?usage: setup_scripts_test.sh BUILD_DIR}" && pwd) || exit 1
scripts=$(cd "$(dirname "$0")/../scripts" && pwd) || exit 1
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
trap 'exit 1' INT TERM HUP
failures=0

fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

# install-deps.sh as a user (id -u gives 1000) on a PATH with none of the
# tools, so that cmake, ninja, tmux and the compiler are missing whatever
# this machine has. A fake sudo logs its arguments and refuses -v or not.
bin="$work/bin"
mkdir "$bin"
printf '#!/bin/sh\necho 1000\n' >"$bin/id"
printf '#!/bin/sh\necho "$*" >>"%s/sudo.log"\n[ "$1" != -v ] || exit "$SUDO_V_EXIT"\n' "$work" >"$bin/sudo"
chmod +x "$bin/id" "$bin/sudo"

install_deps() {  # sudo: yes, refusing or none
    rm -f "$work/sudo.log"
    if [ "$1" = none ]; then mv "$bin/sudo" "$work/sudo.away"; fi
    PATH="$bin" SUDO_V_EXIT=$([ "$1" = yes ] && echo 0 || echo 1) \
        /bin/sh "$scripts/install-deps.sh" >"$work/out" 2>"$work/err"
    code=$?
    if [ "$1" = none ]; then mv "$work/sudo.away" "$bin/sudo"; fi
}

for sudo in none refusing; do
    install_deps "$sudo"
    [ "$code" -eq 1 ] || fail "install-deps.sh, sudo $sudo: exit code $code, not 1"
    missing=$(sed -n 's/^These packages are missing://p' "$work/err")
    for package in g++-mingw-w64-x86-64-posix cmake ninja-build tmux; do
        case "$missing " in
        *" $package "*) ;;
        *) fail "install-deps.sh, sudo $sudo: $package should be named as missing: $(cat "$work/err")" ;;
        esac
    done
    printf 'These packages are missing:%s\nInstall them as root with: apt-get install%s\nor run scripts/install-deps.sh as root.\n' \
        "$missing" "$missing" | cmp -s - "$work/err" || fail "install-deps.sh, sudo $sudo: standard error is $(cat "$work/err")"
    [ -s "$work/out" ] && fail "install-deps.sh, sudo $sudo: standard output should be empty: $(cat "$work/out")"
done
[ "$(cat "$work/sudo.log")" = "-v" ] || fail "install-deps.sh with a refusing sudo should only have asked it -v: $(cat "$work/sudo.log")"

install_deps yes
[ "$code" -eq 0 ] || fail "install-deps.sh with sudo: exit code $code, not 0"
[ "$(head -n 1 "$work/out")" = "Installing:$missing" ] || fail "install-deps.sh with sudo should say what it installs: $(cat "$work/out")"
printf -- '-v\napt-get update -qq\nenv DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends%s\n' "$missing" |
    cmp -s - "$work/sudo.log" || fail "install-deps.sh with sudo ran: $(cat "$work/sudo.log")"

# locked.sh: a second command on the same folder says on standard error that
# it waits, and runs once the first has ended.
lock_folder="$work/lock-build"
wait_for_file() {  # waits up to two minutes until the file $1 holds the text $2
    deadline=$(($(date +%s) + 120))
    until grep -qF -- "$2" "$1" 2>/dev/null; do
        [ "$(date +%s)" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}
# shellcheck disable=SC2016  # the commands' own arguments
"$scripts/locked.sh" "$lock_folder" sh -c 'echo first >>"$1"; while [ ! -e "$1.go" ]; do sleep 0.1; done; echo "first done" >>"$1"' \
    sh "$work/order" &
first=$!
wait_for_file "$work/order" first || fail "locked.sh: the first command did not run"
# shellcheck disable=SC2016
"$scripts/locked.sh" "$lock_folder" sh -c 'echo second >>"$1"' sh "$work/order" 2>"$work/waited" &
second=$!
wait_for_file "$work/waited" "Waiting" || fail "locked.sh: the second command should say that it waits"
touch "$work/order.go"
wait $first $second
printf 'first\nfirst done\nsecond\n' | cmp -s - "$work/order" || fail "locked.sh: the commands ran as $(cat "$work/order")"
[ "$(cat "$work/waited")" = "Waiting for another make that builds in $lock_folder/ to finish..." ] ||
    fail "locked.sh: the waiting message is [$(cat "$work/waited")]"

# A program that a command leaves running does not hold the lock; the
# command's exit code is passed on; without a command, exit code 2. The
# program runs until it is ended here, longer than the second command may
# take on a busy machine.
# shellcheck disable=SC2016
"$scripts/locked.sh" "$lock_folder" sh -c 'sleep 600 >/dev/null 2>&1 & echo $! >"$1"; exit 3' sh "$work/sleeper"
code=$?
[ "$code" -eq 3 ] || fail "locked.sh should pass on the exit code 3, not $code"
timeout 120 "$scripts/locked.sh" "$lock_folder" true 2>"$work/err"
code=$?
kill "$(cat "$work/sleeper")" 2>/dev/null
[ "$code" -eq 0 ] && [ ! -s "$work/err" ] ||
    fail "locked.sh: a program left running by the last command should not hold the lock (exit $code: $(cat "$work/err"))"
"$scripts/locked.sh" "$lock_folder" 2>"$work/err"
code=$?
[ "$code" -eq 2 ] && [ "$(cat "$work/err")" = "usage: scripts/locked.sh BUILD_DIR command..." ] ||
    fail "locked.sh without a command: exit code $code, standard error [$(cat "$work/err")]"

# run-suite.sh on a build folder whose one test does what $work/mode says:
# it records the DLL's SHA-256 only when every test passed and the DLL is
# the same after the run as before; --unless-passed runs nothing while the
# record matches the DLL.
suite="$work/suite"
mkdir -p "$suite/bin"
printf '#!/bin/sh\n' >"$suite/wine-run"
chmod +x "$suite/wine-run"
cat >"$work/suite-test.sh" <<EOF
echo ran >>"$work/runs"
case \$(cat "$work/mode") in
fail) exit 1 ;;
change) printf 'another DLL' >"$suite/bin/clavonet.dll" ;;
esac
EOF
printf 'add_test(fake "sh" "%s")\n' "$work/suite-test.sh" >"$suite/CTestTestfile.cmake"
run_suite() {  # mode, arguments of run-suite.sh; leaves $code, $runs, $work/out and $work/err
    echo "$1" >"$work/mode"
    shift
    : >"$work/runs"
    "$scripts/run-suite.sh" "$@" >"$work/out" 2>"$work/err"
    code=$?
    runs=$(wc -l <"$work/runs")
}
record_is() { (cd "$suite" && sha256sum bin/clavonet.dll) | cmp -s - "$suite/tests-passed.sha256"; }
printf 'the DLL' >"$suite/bin/clavonet.dll"
run_suite pass "$suite"
[ "$code" -eq 0 ] && [ "$runs" -eq 1 ] && record_is || fail "run-suite.sh, passing: exit $code, $runs run(s), record [$(cat "$suite/tests-passed.sha256" 2>&1)]"
run_suite pass --unless-passed "$suite"
[ "$code" -eq 0 ] && [ "$runs" -eq 0 ] && [ ! -s "$work/out" ] && record_is ||
    fail "run-suite.sh --unless-passed on the tested DLL: exit $code, $runs run(s): $(cat "$work/out")"
printf 'the DLL, rebuilt' >"$suite/bin/clavonet.dll"
run_suite pass --unless-passed "$suite"
[ "$code" -eq 0 ] && [ "$runs" -eq 1 ] && record_is || fail "run-suite.sh --unless-passed on a new DLL: exit $code, $runs run(s)"
[ "$(head -n 1 "$work/out")" = "The tests have not passed on $suite/bin/clavonet.dll as it is now: running them." ] ||
    fail "run-suite.sh --unless-passed on a new DLL should say why it runs: $(head -n 1 "$work/out")"
run_suite fail "$suite"
[ "$code" -ne 0 ] && [ "$runs" -eq 1 ] && [ ! -e "$suite/tests-passed.sha256" ] ||
    fail "run-suite.sh, failing: exit $code, $runs run(s), the record should be gone"
printf 'the DLL' >"$suite/bin/clavonet.dll"
run_suite change "$suite"
[ "$code" -eq 1 ] && [ ! -e "$suite/tests-passed.sha256" ] ||
    fail "run-suite.sh, the DLL changed during the run: exit $code, the record should be missing"
[ "$(cat "$work/err")" = "run-suite.sh: $suite/bin/clavonet.dll changed while the tests ran: not recorded as tested" ] ||
    fail "run-suite.sh, the DLL changed during the run: standard error is [$(cat "$work/err")]"

# check-layers.sh on a copy of the plug-in's folders: the tree as it is
# passes; an include from a folder above, or of another folder's private
# header, fails with its one line naming the file and the header, and so
# do a name of a public header that no other folder uses, a function of
# plugin.h that the DLL does not export, and a private header whose first
# line does not say it is private or lists who uses it.
tree="$work/tree"
mkdir -p "$tree/scripts"
cp "$scripts/check-layers.sh" "$tree/scripts/"
for folder in base keys sounds settings command copy plugin; do
    mkdir "$tree/$folder"
    cp "$scripts/../$folder"/*.h "$scripts/../$folder"/*.cpp "$tree/$folder/"
done
cp "$scripts/../plugin/clavonet.def" "$tree/plugin/"
sh "$tree/scripts/check-layers.sh" >"$work/out" 2>&1 || fail "check-layers.sh on the tree as it is: $(cat "$work/out")"
while IFS='|' read -r file line message; do
    cp "$tree/$file" "$work/saved"
    printf '%s\n' "$line" >>"$tree/$file"
    sh "$tree/scripts/check-layers.sh" >"$work/out" 2>&1
    code=$?
    cp "$work/saved" "$tree/$file"
    [ "$code" -eq 1 ] || fail "check-layers.sh with $line in $file: exit code $code, not 1"
    [ "$(cat "$work/out")" = "$message" ] || fail "check-layers.sh with $line in $file: [$(cat "$work/out")], not [$message]"
done <<EOF
keys/hotkey_list.cpp|#include "settings/settings.h"|keys/hotkey_list.cpp includes from settings/, which is not below keys/
settings/registry.cpp|#include "keys/key_tables.h"|settings/registry.cpp includes keys/key_tables.h, which is private to keys/ (use keys/keys.h)
plugin/exports.cpp|#include "copy/clipboard_copy.h"|plugin/exports.cpp includes copy/clipboard_copy.h, which is private to copy/ (use copy/copy.h)
command/command.h|#include "sounds/sound_table.h"|command/command.h includes sounds/sound_table.h, which is private to sounds/ (use sounds/sounds.h)
keys/keys.h|int CountHotkeys();|keys/keys.h: no other folder uses CountHotkeys: it belongs in a private header of keys/
sounds/sounds.h|inline constexpr SoundCode SoundQuiet = 31;|sounds/sounds.h: no other folder uses SoundQuiet: it belongs in a private header of sounds/
plugin/plugin.h|int Hidden(void);|plugin/plugin.h: Hidden is not one of the DLL's exports (plugin/clavonet.def)
EOF
while IFS='|' read -r first what message; do
    printf '%s\n#pragma once\n' "$first" >"$tree/sounds/sound_table.h"
    sh "$tree/scripts/check-layers.sh" >"$work/out" 2>&1
    code=$?
    [ "$code" -eq 1 ] || fail "check-layers.sh with a private header that $what: exit code $code, not 1"
    [ "$(cat "$work/out")" = "$message" ] || fail "check-layers.sh with a private header that $what: [$(cat "$work/out")]"
done <<EOF
// The sound table.|does not say so|sounds/sound_table.h is private to sounds/ but its first line does not say so (// Private to sounds/: ...)
// Private to sounds/: the sound table; used by sound_table.cpp.|lists its users|sounds/sound_table.h: its first line names who uses it, a list nothing keeps true: say what it holds
EOF

# make clean deletes what the builds made but keeps the user's prefixes
# (and the folders' locks); make clean-prefix deletes those prefixes and
# nothing else.
made="$work/made"
for folder in build build-clang build-fuzz; do
    mkdir -p "$made/$folder/bin" "$made/$folder/scratch/wineprefix"
    touch "$made/$folder/.lock" "$made/$folder/CMakeCache.txt" "$made/$folder/bin/clavonet.dll"
done
mkdir -p "$made/build/wineprefix" "$made/build-clang/wineprefix" "$made/dist"
echo settings >"$made/build/wineprefix/user.reg"
echo settings >"$made/build-clang/wineprefix/user.reg"
touch "$made/dist/clavonet.zip"
make_in_made() {
    make -s -C "$scripts/.." "$1" BUILD="$made/build" CLANG_BUILD="$made/build-clang" FUZZ_BUILD="$made/build-fuzz" \
        DIST="$made/dist" >"$work/out" 2>&1 || fail "make $1 failed: $(cat "$work/out")"
}
left() { (cd "$made" && find . -mindepth 1 | sort | tr '\n' ' '); }
make_in_made clean
[ "$(left)" = "./build ./build-clang ./build-clang/.lock ./build-clang/wineprefix ./build-clang/wineprefix/user.reg ./build-fuzz ./build-fuzz/.lock ./build/.lock ./build/wineprefix ./build/wineprefix/user.reg " ] ||
    fail "make clean left $(left)"
touch "$made/build/CMakeCache.txt"
make_in_made clean-prefix
[ "$(left)" = "./build ./build-clang ./build-clang/.lock ./build-fuzz ./build-fuzz/.lock ./build/.lock ./build/CMakeCache.txt " ] ||
    fail "make clean-prefix left $(left)"

# What make shell, demo and pictures (SHELL_TARGETS) and make bench
# (BENCH_TARGETS) build, as ninja would build it in this build folder: the
# DLL and the program run, and nothing of the tests or GoogleTest.
make_variable() { make -s --no-print-directory -C "$scripts/.." --eval="print-variable: ; @echo \$($1)" print-variable; }
shell_targets=$(make_variable SHELL_TARGETS)
bench_targets=$(make_variable BENCH_TARGETS)
[ -n "$shell_targets" ] && [ -n "$bench_targets" ] || fail "the Makefile names no SHELL_TARGETS or no BENCH_TARGETS"
for target in $shell_targets $bench_targets; do
    ninja -C "$build" -t inputs "$target" >"$work/inputs" 2>&1 || fail "ninja cannot list what $target needs: $(cat "$work/inputs")"
    grep -qxF bin/clavonet.dll "$work/inputs" || fail "$target should build clavonet.dll"
    grep -E '(^|/)(tests|googletest)/' "$work/inputs" >"$work/test-inputs" &&
        fail "$target should build no test program, but needs $(head -n 3 "$work/test-inputs" | tr '\n' ' ')..."
done

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "install-deps.sh, locked.sh, run-suite.sh, check-layers.sh and make clean do their jobs."
