#!/bin/sh
# Installs what the build and the tests need on Debian, if it is missing.
set -e
packages=""
need() { command -v "$1" >/dev/null 2>&1 || [ -x "$1" ] || packages="$packages $2"; }
need x86_64-w64-mingw32-g++-posix g++-mingw-w64-x86-64-posix
need /usr/lib/wine/wine64 wine64
need cmake cmake
need ninja ninja-build
need tmux tmux
need clang++ clang
need ld.lld lld
ls /usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 || packages="$packages libclang-rt-14-dev"
[ -f /usr/src/googletest/CMakeLists.txt ] || packages="$packages googletest"
[ -z "$packages" ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing:$packages"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $packages >/dev/null
