#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/.

The seeds hold the ordinary cases and every limit the code has: texts of
8191 and 8192 characters, 1024 and 1025 arguments, true names of 1023 and
1024 characters (and 32768, filling the host's buffer), registry strings of
2046, 2048 and 2050 bytes. Run it again after changing an input layout;
the same script gives the same files.
"""
import pathlib
import shutil
import struct

FUZZ = pathlib.Path(__file__).resolve().parent
CORPUS = FUZZ / "corpus"
TEST_DATA = FUZZ.parent / "tests" / "data"

# Characters, one byte each, as support/fuzz_input.h reads them.
ANY_UNIT = 0xF0
SHORTHANDS = {"\u3000": 0xF1, "\u4e00": 0xF2, "\uffff": 0xF3, "\u0100": 0xF4}


def text(s, end=True):
    out = bytearray()
    for ch in s:
        c = ord(ch)
        if ch in SHORTHANDS:
            out.append(SHORTHANDS[ch])
        elif c < ANY_UNIT or 0xF5 <= c <= 0xFF:
            out.append(c)
        else:
            out += bytes([ANY_UNIT]) + struct.pack("<H", c)
    if end:
        out.append(0)
    return bytes(out)


def byte(v):
    return struct.pack("<B", v & 0xFF)


def word(v):
    return struct.pack("<H", v)


def dword(v):
    return struct.pack("<I", v & 0xFFFFFFFF)


def write(target, name, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    path = folder / name
    if path.exists():
        raise SystemExit(f"two seeds named {target}/{name}")
    path.write_bytes(data)


# ---- tokenizer ------------------------------------------------------------------

WORKED_EXAMPLES = [
    '/C:x/K:y', '/K:Alt-F1/C:none/E:none', '/d/r/s', '/D /R', '/S! /K:F5', '/C:x://a/b.wav',
    '/C:x:// /K:y/z', '/a/b:x://c/d', '/C:c:/dir/x.wav', '/C:c:\\dir\\x.wav', '/1://b/c', '//x', '///',
    '/ab/', '/K:Ctrl-/', '/K:"Ctrl-/"', 'a/b', '"/C:my file.wav"', '/E:none /C:"my file.wav"',
    '/C:"a b"/K:y', '/C:"a/b"', '/C"x"', 'a"b c"d', '"/"C/x', '"/C:x://a"/K:b', '/C:"x"://y/z', '"" x',
    '" "', '"/C:x" "  " "/K:y"', '"a  "', '"a b', '/[!*.bak *.tmp]', '/K=x', 'a,b',
]

WHITE_SPACE = [
    '', '  \t \r\n ', '\u00a0\u3000', '  a   b  ', 'a \t\r\n b', 'a\u0085b', 'a\u3000b\u4e00://c/d',
    '\u0100://x/y', '\uffff://x/y /a\uffff/b', '"  a"', '/C:\u4e00://x/y/z',
]


def tokenizer():
    for i, example in enumerate(WORKED_EXAMPLES + WHITE_SPACE):
        write("tokenizer", f"example-{i:02}", text(example))
    write("tokenizer", "8191-letters", text("a" * 8191))
    write("tokenizer", "8192-letters", text("a" * 8192))
    write("tokenizer", "8191-letters-blank", text("a" * 8191 + " "))
    write("tokenizer", "8191-letters-blank-letter", text("a" * 8191 + " b"))
    write("tokenizer", "8190-switch-split", text("/" + "a" * 8189 + "/b"))
    write("tokenizer", "8191-quoted", text('"' + "a " * 4095 + 'a"'))
    write("tokenizer", "1024-arguments", text(" ".join(["a"] * 1024)))
    write("tokenizer", "1025-arguments", text(" ".join(["a"] * 1025)))
    write("tokenizer", "1025-switches", text("/a" * 1025))
    # 1023 arguments take positions 0-2045; the next ends at 8190.
    write("tokenizer", "1024th-ends-at-8190", text(" ".join(["a"] * 1023) + " " + "b" * 7145 + " c"))
    write("tokenizer", "1024th-ends-at-8190-split", text(" ".join(["a"] * 1023) + " /" + "b" * 7144 + "/c"))


# ---- hotkey names -------------------------------------------------------------------

PREFIXES = ["", "Shift-", "Ctrl-", "Alt-", "Ctrl-Shift-", "Ctrl-Alt-", "Ctrl-Alt-Shift-"]


def table(generation):
    rows = []
    for line in (TEST_DATA / f"key-table-{generation}.txt").read_text(encoding="utf-8").splitlines():
        name, *cells = line.split("\t")
        rows.append((name, [int(c, 16) if c.startswith("0x") else int(c) for c in cells]))
    return rows


def aliases(generation):
    lines = (TEST_DATA / f"key-aliases-{generation}.txt").read_text(encoding="utf-8").splitlines()
    return [line.split("\t") for line in lines]


def hotkey(generation, code, name):
    return byte(1 if generation == "current" else 0) + dword(code) + text(name)


HOTKEY_EDGES = [
    "", "-", "--", "Alt--", "Ctrl-", "Win-C", "F13", "Shift-Alt-F1", "ctrl-alt-shift-f1", "Alt-\u00bd",
    "Ctrl-Shift-\u00db", "Num-", "Ctrl-Num-", "Ctrl-Shift-Num+", "Shift-Shift-F1", "Alt-Ctrl-F1", "A-C", "s-c-a-F1",
    "control-pageup", "alt-backquote", "Alt-PageUp", "Ctrl-C", "Ctrl-Alt-Del",
    "Alt-" + "x" * 1023, "Alt-" + "x" * 1024, "F1" + "x" * 1023, "Alt-F" + "1" * 1025,
]


def hotkey_names():
    for generation in ("legacy", "current"):
        for i, (name, cells) in enumerate(table(generation)):
            column = i % len(cells)
            write("hotkey_name", f"{generation}-key-{i:02}", hotkey(generation, cells[column], PREFIXES[column] + name))
        for i, (alias, _) in enumerate(aliases(generation)):
            write("hotkey_name", f"{generation}-alias-{i:02}", hotkey(generation, 0, "Alt-" + alias))
        for i, name in enumerate(HOTKEY_EDGES):
            write("hotkey_name", f"{generation}-edge-{i:02}", hotkey(generation, 0, name))
        for code in (0, -1, -2, 0x3004A, 0x7005E, 0x1002E, 0x7FFFFFFF, -0x80000000):
            write("hotkey_name", f"{generation}-code-{code & 0xFFFFFFFF:08x}", hotkey(generation, code, ""))


# ---- sound arguments -------------------------------------------------------------------

EMPTY, ECHO, PREFIXED, SIZED = range(4)
EXISTS = 4
IN_BATCH = 8

SOUND_NAMES = ["None", "Success", "Asterisk", "Question", "Hand", "Exit", "Start", "Welcome", "Exclamation",
               "Exclam", "Default", "OK", "Error", "Honk", "*", "!", "?", "sUcCeSs", "NONE"]

SOUND_CASES = [
    # flags, true-name length, argument, true name's ending, batch file
    (EMPTY, 0, "", "", ""),
    (EMPTY, 0, "succ", "", ""),
    (EMPTY, 0, "ding*", "", ""),
    (EMPTY, 0, "*.wav", "", ""),
    (EMPTY, 0, "nothere.wav", "", ""),
    (PREFIXED, 0, "nothere.wav", "", ""),
    (PREFIXED | EXISTS, 0, "ding.WAV", "", ""),
    (PREFIXED | EXISTS, 0, "success.wav", "", ""),
    (PREFIXED | EXISTS, 0, "ding.mp3", "", ""),
    (PREFIXED | EXISTS, 0, "my.ding.wav", "", ""),
    (ECHO | EXISTS, 0, "C:\\dir.d\\file", "", ""),
    (ECHO | EXISTS, 0, "C:/dir.d/ding.wav", "", ""),
    (ECHO | EXISTS, 0, "\u4e00\u0100.wav", "", ""),
    (SIZED | EXISTS, 1023, "long.wav", ".wav", ""),
    (SIZED | EXISTS, 1024, "long.wav", ".wav", ""),
    (SIZED | EXISTS, 1022, "long.wav", ".WAV", ""),
    (SIZED | EXISTS, 32767, "long.wav", ".wav", ""),
    (SIZED | EXISTS, 32768, "long.wav", ".wav", ""),
    (SIZED, 32768, "long.wav", ".wav", ""),
    (SIZED | EXISTS, 0, "empty.wav", "", ""),
    (SIZED | EXISTS, 4, "short.wav", ".wav", ""),
    (PREFIXED | EXISTS | IN_BATCH, 0, "ding.mp3", "", "C:\\batch %s %d %n %%.btm"),
    (EMPTY | IN_BATCH, 0, "beep", "", "x" * 1000),
    (ECHO | EXISTS, 0, "a" * 8186 + ".wav", "", ""),
    (ECHO, 0, "a" * 8186 + ".wav", "", ""),
]


def sound(flags, length, argument, ending, batch):
    return byte(flags) + word(length) + text(argument) + text(ending) + text(batch)


def sound_arguments():
    for i, name in enumerate(SOUND_NAMES):
        write("sound_argument", f"name-{i:02}", sound(EMPTY, 0, name, "", ""))
    for i, case in enumerate(SOUND_CASES):
        write("sound_argument", f"case-{i:02}", sound(*case))


# ---- registry values --------------------------------------------------------------------------

HOTKEY, SUCCESS, FAILURE, SUCCESS_FILE, FAILURE_FILE, OTHER = range(6)
REG_SZ, REG_EXPAND_SZ, REG_BINARY, REG_DWORD, REG_DWORD_BIG_ENDIAN, REG_MULTI_SZ, REG_QWORD = 1, 2, 3, 4, 5, 7, 11
MADE = 0x08
MADE_TERMINATED = 0x18


def value(name, kind, data):
    return byte(name) + byte(kind) + word(len(data)) + data


def number(name, v, kind=REG_DWORD):
    return value(name, kind, dword(v))


def made_path(name, size, terminated, kind=REG_SZ):
    return byte(name | (MADE_TERMINATED if terminated else MADE)) + byte(kind) + word(size)


def utf16(s):
    return s.encode("utf-16-le")


def valid_set(hotkey_code=0x1002E, success=1, failure=29):
    return number(HOTKEY, hotkey_code) + number(SUCCESS, success) + number(FAILURE, failure)


SETTINGS_CASES = {
    "defaults": valid_set(),
    "no-hotkey": valid_set(0),
    "current-only-hotkey": valid_set(0x7005E),
    "unknown-hotkey": valid_set(0x12345),
    "hotkey-mark": valid_set(0xFFFFFFFF),
    "sounds-2-28": valid_set(0x1003F, 2, 28),
    "sound-31": valid_set(0x1003F, 31, 29),
    "sound-negative": valid_set(0x1003F, 1, -1),
    "files": valid_set(0x1003F, 30, 30) + value(SUCCESS_FILE, REG_SZ, utf16("C:\\ok.wav\0"))
    + value(FAILURE_FILE, REG_SZ, utf16("C:\\no.wav")),
    "file-empty": valid_set(0x1003F, 30, 30) + value(SUCCESS_FILE, REG_SZ, utf16("\0"))
    + value(FAILURE_FILE, REG_SZ, b""),
    "file-missing": valid_set(0x1003F, 30, 30),
    "file-nul-inside": valid_set(0x1003F, 30, 1) + value(SUCCESS_FILE, REG_SZ, utf16("C:\\a.wav\0C:\\b.wav\0")),
    "file-odd-size": valid_set(0x1003F, 30, 1) + value(SUCCESS_FILE, REG_SZ, utf16("C:\\a.wav") + b"x"),
    "file-other-types": valid_set(0x1003F, 30, 30) + value(SUCCESS_FILE, REG_EXPAND_SZ, utf16("%x%.wav\0"))
    + value(FAILURE_FILE, REG_MULTI_SZ, utf16("a.wav\0\0")),
    "number-as-string": number(HOTKEY, 0x1002E) + value(SUCCESS, REG_SZ, utf16("1\0")) + number(FAILURE, 29),
    "number-as-binary": number(HOTKEY, 0x1002E, REG_BINARY) + number(SUCCESS, 1) + number(FAILURE, 29),
    "number-big-endian": number(HOTKEY, 0x1002E) + number(SUCCESS, 1, REG_DWORD_BIG_ENDIAN) + number(FAILURE, 29),
    "number-qword": number(HOTKEY, 0x1002E) + number(SUCCESS, 1) + value(FAILURE, REG_QWORD, dword(29) + dword(0)),
    "number-3-bytes": value(HOTKEY, REG_DWORD, dword(0x1002E)[:3]) + number(SUCCESS, 1) + number(FAILURE, 29),
    "number-5-bytes": value(HOTKEY, REG_DWORD, dword(0x1002E) + b"\0") + number(SUCCESS, 1) + number(FAILURE, 29),
    "number-0-bytes": number(HOTKEY, 0x1002E) + value(SUCCESS, REG_DWORD, b"") + number(FAILURE, 29),
    "hotkey-missing": number(SUCCESS, 1) + number(FAILURE, 29),
    "other-values-only": number(OTHER, 1) + value(OTHER, REG_SZ, utf16("x\0")),
}


def load_settings():
    for generation, flags in (("legacy", 0), ("current", 1)):
        for name, values in SETTINGS_CASES.items():
            write("load_settings", f"{generation}-{name}", byte(flags | 2) + byte(0x41) + values)
        write("load_settings", f"{generation}-no-key", byte(flags) + byte(0) + valid_set())
        # Strings of 1023, 1024 and 1025 characters, terminator included or
        # not, and the odd sizes between.
        for size in (2046, 2047, 2048, 2049, 2050):
            for terminated in (False, True):
                values = valid_set(0x1002E, 30, 30) + made_path(SUCCESS_FILE, size, terminated) \
                    + made_path(FAILURE_FILE, size, terminated)
                write("load_settings", f"{generation}-file-{size}{'-terminated' if terminated else ''}",
                      byte(flags | 2) + byte(0xFF) + values)
        write("load_settings", f"{generation}-file-2048-raw",
              byte(flags | 2) + byte(0) + valid_set(0x1002E, 30, 30)
              + value(SUCCESS_FILE, REG_SZ, utf16("C:\\" + "b" * 1017 + ".wav")))
        write("load_settings", f"{generation}-file-huge",
              byte(flags | 2) + byte(0) + valid_set(0x1002E, 30, 30) + made_path(SUCCESS_FILE, 65535, True))


# ---- the clavonet command ------------------------------------------------------------------------

KEY = 1
CREATE_FAILS = 2
WRITE_FAILS = 4


def command(commands, flags=EMPTY, length=0, version="24", batch="", user=b"\0\0", machine=b"\0\0"):
    data = byte(flags) + word(length) + text(version) + text(batch) + user + machine
    return data + b"".join(text(c) for c in commands)


def saved(values_bytes, count, flags=KEY):
    return byte(flags) + byte(count) + values_bytes


COMMAND_CASES = {
    "report": [""],
    "change-and-report": ["/K:Ctrl-Alt-F5 /C:none /E:hand", ""],
    "help": ["/?", "/??", "/K:F5 /?"],
    "list": ["/L", "/L /K:F5", "/L /S", "/K:F5 /C:none /L /S"],
    "defaults-restore": ["/D /R", "/D /K:F5", "/R /C:NONE"],
    "save-restore": ["/K:Alt-F1 /S", "/D", "/R", "/S!", "/R"],
    "errors": ["/x", "foo", "/K", "/K:Ctrl-C", "/K:A", "/C:", "/E:beep", "/C:*.wav"],
    "separators": ["/c=success/e:ERROR", "/Csuccess /Enone", '"/K:Ctrl-Alt-F5" "/C:my file.wav"'],
    "overflow": ["a" * 8192, "/K:" + "x" * 8190, " ".join(["/D"] * 1025)],
}


def settings_command():
    for generation in ("24", "23", "24.00", "abc", "101", "  +100", "2147483648", "-2147483649"):
        write("settings_command", f"version-{generation.strip()}", command(["/K:Ctrl-Alt-Shift-F1", ""], version=generation))
    for name, commands in COMMAND_CASES.items():
        write("settings_command", name, command(commands))
    files = ["/C:ding.wav /E:ding.wav /S", "/R", "/E:none /S", "/R", ""]
    write("settings_command", "files-saved", command(files, PREFIXED | EXISTS))
    write("settings_command", "file-1023", command(["/C:long.wav /S", "/R"], SIZED | EXISTS, 1023))
    write("settings_command", "file-1024", command(["/C:long.wav /S", "/R"], SIZED | EXISTS, 1024))
    write("settings_command", "file-32768", command(["/C:long.wav"], SIZED | EXISTS, 32768))
    write("settings_command", "batch", command(["/x", "/C:ding.mp3"], PREFIXED | EXISTS | IN_BATCH,
                                               batch="C:\\a %s %d %n %%.btm"))
    # Saving that fails: the key cannot be created, or one write fails, with
    # system texts ordinary, of white space only, of 1023 and 1024 characters,
    # and none at all.
    for status in (5, 1450, 1021, 1022, 12345, 0xFFFFFFFF):
        write("settings_command", f"save-create-fails-{status}",
              command(["/S!", "/S"], machine=byte(CREATE_FAILS) + dword(status) + byte(0)))
        write("settings_command", f"save-write-fails-{status}",
              command(["/S", "/R"], user=byte(KEY | WRITE_FAILS) + dword(status) + byte(2) + byte(0)))
    stored = valid_set(0x1002E, 30, 30) + made_path(SUCCESS_FILE, 2046, True) + made_path(FAILURE_FILE, 2048, False)
    write("settings_command", "restore-files", command(["/R", "/S", "/R"], user=saved(stored, 5)))
    write("settings_command", "restore-machine",
          command(["/R"], user=saved(valid_set(0x12345), 3), machine=saved(valid_set(0x7005E), 3)))
    write("settings_command", "restore-none", command(["/R"], machine=saved(valid_set(0x1002E, 31), 3)))


def main():
    if CORPUS.exists():
        shutil.rmtree(CORPUS)
    tokenizer()
    hotkey_names()
    sound_arguments()
    load_settings()
    settings_command()


if __name__ == "__main__":
    main()
