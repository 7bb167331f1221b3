#!/bin/sh
# Checks that the plug-in's folders form layers: each folder includes only
# from itself and from the folders below it, and from a folder below only
# its public header, <folder>/<folder>.h. Every other header of a folder is
# private to it, and its first line says so. A public header declares only
# what other folders use: each name it declares must appear in the code of
# another of the plug-in's folders (a type may also serve the header's other
# declarations), and plugin/plugin.h, the top, declares the DLL's exports
# (plugin/clavonet.def) and what they need. Tests, fuzz targets and the
# benchmark are not checked here: they may include a folder's private header
# where they test or time its internals.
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
        *"used by"* | *"; used "*) echo "$header: its first line names who uses it, a list nothing keeps true: say what it holds"; status=1 ;;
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
python3 - "$(allowed plugin)" <<'EOF' || status=1
import glob, re, sys

folders = sys.argv[1].split()
# Comments and literals are blanked and preprocessor lines dropped: what is
# left are the code's own names.
literal_or_comment = re.compile(r'"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'|//[^\n]*|/\*.*?\*/', re.S)


def code(path):
    text = literal_or_comment.sub(" ", open(path, encoding="utf-8").read())
    return "\n".join(line for line in text.split("\n") if not line.lstrip().startswith("#"))


def name_of(head):
    """The name a declaration of a function or a variable declares."""
    head = head.split("=")[0]
    head = head.split("(")[0] if "(" in head else re.sub(r"\[[^]]*\]", "", head)
    return re.findall(r"\w+", head)[-1]


def declarations(text):
    """(name, what) for each name a header declares at namespace scope: what
    is "type" for a type, the list of its enumerators for an enumeration,
    None for a function or a variable."""
    found, statement, braces, i = [], "", [], 0
    while i < len(text):
        c = text[i]
        if c in "{;" and not any(braces):
            head = re.sub(r"^\s*template\s*<[^>]*>", "", statement).strip()
            statement = ""
            if c == "{" and head == "extern":  # extern "C" { ... }: still namespace scope
                braces.append(False)
            elif c == "{":
                depth, end = 1, i + 1
                while depth:
                    depth += {"{": 1, "}": -1}.get(text[end], 0)
                    end += 1
                kind = re.search(r"\b(enum|struct|class|union)\b(?:\s+class)?\s+(\w+)", head)
                if kind and kind.group(1) == "enum":
                    parts = text[i + 1 : end - 1].split(",")
                    found.append((kind.group(2), [part.split("=")[0].strip() for part in parts if part.strip()]))
                elif kind:
                    found.append((kind.group(2), "type"))
                elif head:
                    found.append((name_of(head), None))
                i = end - 1
            elif head and not head.startswith("static_assert"):
                alias = re.match(r"using\s+(\w+)\s*=", head)
                found.append((alias.group(1), "type") if alias else (name_of(head), None))
        elif c == "{":
            braces.append(True)
        elif c == "}":
            braces.pop()
        else:
            statement += c
        i += 1
    return found


names = {folder: set() for folder in folders}
for folder in folders:
    for path in glob.glob(folder + "/*.h") + glob.glob(folder + "/*.cpp"):
        names[folder] |= set(re.findall(r"[A-Za-z_]\w*", code(path)))
exports = set(open("plugin/clavonet.def").read().split())
status = 0
for folder in folders:
    header = "%s/%s.h" % (folder, folder)
    text = code(header)
    elsewhere = set().union(*(names[other] for other in folders if other != folder))
    for name, what in declarations(text):
        if isinstance(what, list):  # an enumeration is used through its enumerators
            unused = [value for value in what if value not in elsewhere]
        elif folder == "plugin":  # the top: its functions are the DLL's exports
            unused = [] if what == "type" or name in exports else [name]
        elif what == "type" and len(re.findall(r"\b%s\b" % name, text)) > 1:
            unused = []  # a type the header's other declarations need
        else:
            unused = [] if name in elsewhere else [name]
        for value in unused:
            if folder == "plugin":
                print("%s: %s is not one of the DLL's exports (plugin/clavonet.def)" % (header, value))
            else:
                print("%s: no other folder uses %s: it belongs in a private header of %s/" % (header, value, folder))
            status = 1
sys.exit(status)
EOF
[ $status -eq 0 ] && echo "layers: base < keys, sounds < settings < command, copy < plugin; other folders' public headers only, each name used by another folder"
exit $status
