#!/bin/sh
# Installs what the build and the tests need on Debian, if it is missing;
# with the argument clang, also what the clang build needs; with lint, also
# clang-format, clang-tidy and clang of version 14.
set -e
packages=""
# A command on PATH, or a program at an absolute path (not a folder named
# like the command, such as this project's cmake/).
need() {
    case "$1" in
    /*) [ -f "$1" ] && [ -x "$1" ] ;;
    *) command -v "$1" >/dev/null 2>&1 ;;
    esac || packages="$packages $2"
}
need x86_64-w64-mingw32-g++-posix g++-mingw-w64-x86-64-posix
need /usr/lib/wine/wine64 wine64
need cmake cmake
need ninja ninja-build
need tmux tmux
need python3 python3
need unzip unzip
# The check of the DLL's mitigations runs under Debian's own python3.
need /usr/bin/python3 python3
[ -f /usr/lib/python3/dist-packages/pefile.py ] || packages="$packages python3-pefile"
# The fuzz targets, built natively: clang, lld and clang's sanitizer runtimes.
need clang++ clang
need ld.lld lld
ls /usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 || packages="$packages libclang-rt-14-dev"
if [ "$1" = clang ]; then
  need llvm-ar llvm
fi
# clang 14's own tools, whatever the default clang is: lint's rules and its
# precompiled header are clang 14's.
if [ "$1" = lint ]; then
  need clang-format-14 clang-format-14
  need clang-tidy-14 clang-tidy-14
  need clang++-14 clang-14
fi
[ -f /usr/src/googletest/CMakeLists.txt ] || packages="$packages googletest"
[ -z "$packages" ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    # sudo -v asks for the password here, once, or fails when it may not.
    if command -v sudo >/dev/null 2>&1 && sudo -v; then
        sudo="sudo"
    else
        echo "These packages are missing:$packages" >&2
        echo "Install them as root with: apt-get install$packages" >&2
        echo "or run scripts/install-deps.sh as root." >&2
        exit 1
    fi
fi
echo "Installing:$packages"
$sudo apt-get update -qq
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $packages >/dev/null
