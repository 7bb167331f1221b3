#!/bin/sh
# The habits the code keeps: clang-format's layout (.clang-format) over every
# tracked C and C++ file, clang-tidy (.clang-tidy) with no finding over every
# one that is built, and the include layers of the plug-in's folders.
#
# Usage: scripts/lint.sh BUILD_DIR FUZZ_BUILD_DIR
# BUILD_DIR is a build folder configured with `cmake --preset clang`, whose
# compile_commands.json gives the flags of the plug-in, its tests, the
# stand-in host and the benchmark; FUZZ_BUILD_DIR is the fuzz targets'
# folder as make fuzz configures it, which gives those of fuzz/. Nothing
# needs to be built first: the tests' precompiled header is built afresh
# under BUILD_DIR/lint/, which is all this script writes.
cd "$(dirname "$0")/.." || exit 1
root=$(pwd)
build=$(cd "${1:?usage: scripts/lint.sh BUILD_DIR FUZZ_BUILD_DIR}" && pwd) || exit 1
fuzz_build=$(cd "${2:?usage: scripts/lint.sh BUILD_DIR FUZZ_BUILD_DIR}" && pwd) || exit 1

# The folders the tools cover; a new folder is added here. Their patterns
# (tests/*.cpp) go to git as they are, which matches them in sub-folders too
# (tests/support/): the shell must not expand them first.
folders="base keys sounds settings command copy plugin reference standin bench tests fuzz"
set -f

status=0

# Every check a .clang-tidy turns off carries its reason.
for config in $(git ls-files -- .clang-tidy '*/.clang-tidy'); do
    for check in $(sed -n 's/^ *-\([a-z][a-zA-Z0-9.*-]*\),\{0,1\}$/\1/p' "$config"); do
        grep -qF -- "# - -$check # " "$config" || { echo "$config: -$check has no reason"; status=1; }
    done
done

# What clang-tidy checks, heaviest first, with one compile command each, in
# BUILD_DIR/lint/compile_commands.json; BUILD_DIR/lint/pch holds the
# commands that build the precompiled headers the tests' commands use.
database="$build/lint"
rm -rf "$database"
mkdir -p "$database" || exit 1
git ls-files -- $(for folder in $folders; do printf '%s/*.cpp %s/*.c ' "$folder" "$folder"; done) >"$database/sources" ||
    exit 1
python3 - "$root" "$build" "$fuzz_build" "$database" <<'EOF' || exit 1
import json, os, shlex, sys
root, build, fuzz_build, database = sys.argv[1:]
sources = [os.path.join(root, line.strip()) for line in open(os.path.join(database, "sources"))]

def commands(folder):
    for entry in json.load(open(os.path.join(folder, "compile_commands.json"))):
        entry["file"] = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
        yield entry

# One command per file: the plug-in's sources are compiled twice in BUILD_DIR
# (the DLL and the tests' checked copy) and once more in the fuzz build, and
# reference/ in both. clang-tidy would check each copy; the first command
# in BUILD_DIR stands for all, and the fuzz build gives only fuzz/'s own
# files.
chosen, pch = {}, []
for entry in commands(build):
    if entry["file"].endswith("cmake_pch.hxx.cxx"):
        pch.append(entry)
    elif entry["file"] in sources:
        chosen.setdefault(entry["file"], entry)
for entry in commands(fuzz_build):
    if entry["file"].startswith(os.path.join(root, "fuzz", "")):
        chosen.setdefault(entry["file"], entry)
# The Wine probes of fuzz/platform/ are built by its regenerate.sh, with
# these flags, by mingw-w64's GCC.
for name in ("character_types", "registry_probe"):
    file = os.path.join(root, "fuzz", "platform", name + ".c")
    chosen.setdefault(file, {"directory": root, "file": file, "command": shlex.join(
        ["clang-14", "--target=x86_64-w64-mingw32", "-std=c11", "-O2", "-Wall", "-Wextra", "-Werror", "-c", file])})

missing = [os.path.relpath(file, root) for file in sources if file not in chosen]
if missing:
    sys.exit("no build compiles " + ", ".join(missing) + ": lint cannot check it")

# The tests' precompiled header, built for lint by clang 14 like
# clang-tidy-14 (a header built by another clang would not load): each
# command that reads BUILD_DIR's copy reads lint's instead.
with open(os.path.join(database, "pch"), "w") as out:
    for number, entry in enumerate(pch):
        arguments = shlex.split(entry["command"])
        output = arguments[arguments.index("-o") + 1]
        built = os.path.normpath(os.path.join(entry["directory"], output))
        mine = os.path.join(database, "header%d.pch" % number)
        arguments[0] = "clang++-14"
        arguments[arguments.index("-o") + 1] = mine
        out.write("cd %s && %s\n" % (shlex.quote(entry["directory"]), shlex.join(arguments)))
        for user in chosen.values():
            if built in user["command"]:
                user["command"] = user["command"].replace(built, mine)

# Heaviest first, so that both cores finish together. A file costs what its
# headers weigh far more than its own length: windows.h with GoogleTest (the
# tests), windows.h with the C++ library (the stand-in and the benchmark),
# the C++ library with the Win32 shim (fuzz/), then the plug-in's own files.
def weight(file):
    folder = os.path.relpath(file, root).split(os.sep)[0]
    rank = {"tests": 0, "standin": 1, "bench": 1, "fuzz": 2}.get(folder, 3)
    return (rank, -os.path.getsize(file))

ordered = sorted(chosen.values(), key=lambda entry: weight(entry["file"]))
json.dump(ordered, open(os.path.join(database, "compile_commands.json"), "w"), indent=1)
with open(os.path.join(database, "files"), "w") as out:
    out.writelines(entry["file"] + "\n" for entry in ordered)
EOF

# clang-format and the layers, while the precompiled header is built.
sh "$database/pch" >"$database/pch.log" 2>&1 &
pch=$!
echo "clang-format: $folders"
git ls-files -- $(for folder in $folders; do printf '%s/*.cpp %s/*.c %s/*.h ' "$folder" "$folder" "$folder"; done) |
    xargs clang-format-14 --dry-run --Werror || status=1
scripts/check-layers.sh || status=1
wait $pch || { cat "$database/pch.log"; exit 1; }

echo "clang-tidy: $folders ($(wc -l <"$database/files") files)"
headers="^$(printf '%s' "$root" | sed 's/[.[\*^$+?(){}|]/\\&/g')/($(echo $folders | tr ' ' '|'))/"
# Each file's findings are printed together, after clang-tidy ends on it.
xargs -P "$(nproc)" -I{} sh -c '
    out=$(clang-tidy-14 --quiet --warnings-as-errors="*" --header-filter="$1" -p "$2" "$3" 2>&1) ||
        { printf "%s\n" "$out"; exit 1; }' sh "$headers" "$database" {} <"$database/files" || status=1

[ $status -eq 0 ] && echo "lint: no findings"
exit $status
