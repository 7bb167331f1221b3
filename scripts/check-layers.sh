#!/bin/sh
# Checks that the plug-in's folders form layers: each folder includes only
# from itself and from the folders below it, and from a folder below only
# its public header, <folder>/<folder>.h. Every other header of a folder is
# private to it, and its first line says so and who uses it. Tests, fuzz
# targets and the benchmark are not checked here: they may include a
# folder's private header where they test or time its internals.
#
#   plugin/               the frame and its exports
#   command/  copy/       the clavonet command; the hotkey copy
#   settings/             the settings record and its registry copy
#   keys/     sounds/     the key vocabulary; the sound vocabulary
#   base/                 text, host interface, error output, owners
cd "$(dirname "$0")/.." || exit 1
allowed() {
    case "$1" in
    base) echo "base" ;;
    keys) echo "base keys" ;;
    sounds) echo "base sounds" ;;
    settings) echo "base keys sounds settings" ;;
    command) echo "base keys sounds settings command" ;;
    copy) echo "base keys sounds settings copy" ;;
    plugin) echo "base keys sounds settings command copy plugin" ;;
    esac
}
status=0
for folder in base keys sounds settings command copy plugin; do
    for header in "$folder"/*.h; do
        [ -f "$header" ] && [ "$header" != "$folder/$folder.h" ] || continue
        case "$(head -n 1 "$header")" in
        "// Private to $folder/: "*) ;;
        *) echo "$header is private to $folder/ but its first line does not say so (// Private to $folder/: ...)"; status=1 ;;
        esac
    done
    for file in "$folder"/*.h "$folder"/*.cpp; do
        [ -f "$file" ] || continue
        for header in $(sed -n 's|^#include "\([^"]*/[^"]*\)"|\1|p' "$file"); do
            used=${header%%/*}
            case " $(allowed "$folder") " in
            *" $used "*) ;;
            *) echo "$file includes from $used/, which is not below $folder/"; status=1; continue ;;
            esac
            if [ "$used" != "$folder" ] && [ "$header" != "$used/$used.h" ]; then
                echo "$file includes $header, which is private to $used/ (use $used/$used.h)"
                status=1
            fi
        done
    done
done
[ $status -eq 0 ] && echo "layers: base < keys, sounds < settings < command, copy < plugin; other folders' public headers only"
exit $status
