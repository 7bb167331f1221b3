#!/bin/sh
# The habits the code keeps: clang-format's layout (.clang-format) over the
# tracked C++ files, clang-tidy (.clang-tidy) over the plug-in and its tests
# with no finding, and the include layers of the plug-in's folders.
#
# Usage: scripts/lint.sh BUILD_DIR
# BUILD_DIR is a build folder configured with `cmake --preset clang`: its
# compile_commands.json gives clang-tidy each file's flags. Nothing needs to
# be built first.
cd "$(dirname "$0")/.." || exit 1
root=$(pwd)
build=${1:?usage: scripts/lint.sh BUILD_DIR}

# The folders each tool covers; a new folder is added here.
format_folders="base keys sounds settings command copy plugin standin bench tests"
tidy_folders="base keys sounds settings command copy plugin tests"

files() {  # the tracked C++ sources (and headers, with h) under the folders given
    extensions=$1
    shift
    for folder in "$@"; do
        for extension in $extensions; do printf '%s/*.%s\n' "$folder" "$extension"; done
    done | xargs git ls-files --
}

status=0

# Every check a .clang-tidy turns off carries its reason.
for config in $(git ls-files -- .clang-tidy '*/.clang-tidy'); do
    for check in $(sed -n 's/^ *-\([a-z][a-zA-Z0-9.*-]*\),\{0,1\}$/\1/p' "$config"); do
        grep -qF -- "# - -$check # " "$config" || { echo "$config: -$check has no reason"; status=1; }
    done
done

echo "clang-format: $format_folders"
files "cpp h" $format_folders | xargs clang-format-14 --dry-run --Werror || status=1

# One compile command per file: the plug-in's sources are compiled twice
# (the DLL and the tests' checked copy), and clang-tidy would check both.
echo "clang-tidy: $tidy_folders"
database="$build/lint"
mkdir -p "$database" || exit 1
python3 - "$build/compile_commands.json" "$database/compile_commands.json" <<'EOF' || exit 1
import json, sys
seen, commands = set(), []
for command in json.load(open(sys.argv[1])):
    if command["file"] not in seen:
        seen.add(command["file"])
        commands.append(command)
json.dump(commands, open(sys.argv[2], "w"), indent=1)
EOF
headers="^$(printf '%s' "$root" | sed 's/[.[\*^$+?(){}|]/\\&/g')/($(echo $tidy_folders | tr ' ' '|'))/"
# Each file's findings are printed together, after clang-tidy ends on it.
files "cpp" $tidy_folders | xargs -P "$(nproc)" -I{} sh -c '
    out=$(clang-tidy-14 --quiet --warnings-as-errors="*" --header-filter="$1" -p "$2" "$3" 2>&1) ||
        { printf "%s\n" "$out"; exit 1; }' sh "$headers" "$database" {} || status=1

scripts/check-layers.sh || status=1

[ $status -eq 0 ] && echo "lint: no findings"
exit $status
