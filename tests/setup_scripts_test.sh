#!/bin/sh
# The scripts around the build: with-wine.sh refuses a folder that is not a
# configured build folder, and otherwise runs the command and passes on its
# exit code; install-deps.sh, neither root nor allowed to use sudo, says what
# to install instead of failing in sudo, and with sudo installs through it.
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

# with-wine.sh: each bad folder or missing command gives exit code 2, its
# message on standard error, and runs nothing.
mkdir "$work/not-a-build"
usage="usage: scripts/with-wine.sh BUILD_DIR command... (BUILD_DIR an absolute path)"
while IFS='|' read -r folder message; do
    rm -f "$work/ran"
    if [ "$folder" = "(none)" ]; then
        "$scripts/with-wine.sh" >"$work/out" 2>"$work/err"
    else
        "$scripts/with-wine.sh" "$folder" touch "$work/ran" >"$work/out" 2>"$work/err"
    fi
    code=$?
    [ "$code" -eq 2 ] || fail "with-wine.sh $folder: exit code $code, not 2"
    [ -e "$work/ran" ] && fail "with-wine.sh $folder: the command should not have run"
    [ -s "$work/out" ] && fail "with-wine.sh $folder: standard output should be empty: $(cat "$work/out")"
    [ "$(cat "$work/err")" = "$message" ] || fail "with-wine.sh $folder: standard error is [$(cat "$work/err")], not [$message]"
done <<EOF
(none)|$usage
build|with-wine.sh: the build folder must be an absolute path: build
./build|with-wine.sh: the build folder must be an absolute path: ./build
$work/no-such-folder|with-wine.sh: no such build folder: $work/no-such-folder
$work/not-a-build|with-wine.sh: $work/not-a-build has no wine-run: configure it first (make build)
EOF
"$scripts/with-wine.sh" "$build" >"$work/out" 2>"$work/err"
code=$?
[ "$code" -eq 2 ] || fail "with-wine.sh with no command: exit code $code, not 2"
[ "$(cat "$work/err")" = "$usage" ] || fail "with-wine.sh with no command: standard error is [$(cat "$work/err")]"

"$scripts/with-wine.sh" "$build" sh -c 'echo "ran in $1"; exit 3' sh "a folder" >"$work/out" 2>"$work/err"
code=$?
[ "$code" -eq 3 ] || fail "with-wine.sh should pass on the command's exit code 3, not $code"
[ "$(cat "$work/out")" = "ran in a folder" ] || fail "with-wine.sh should run the command with its arguments: [$(cat "$work/out")]"
[ -s "$work/err" ] && fail "with-wine.sh with a good folder: standard error should be empty: $(cat "$work/err")"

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

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "with-wine.sh and install-deps.sh handle their errors."
