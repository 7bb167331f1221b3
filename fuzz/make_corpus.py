#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/,
and the words libFuzzer's mutations may insert into fuzz/dictionaries/.

The seeds hold the ordinary cases and every limit the code has: texts of
8191 and 8192 characters, 1024 and 1025 arguments, true names of 1023 and
1024 characters (and 32768, filling the host's buffer), registry strings of
2046, 2048 and 2050 bytes. Each text written for a limit is read back as
the targets read it and must land exactly on its limit (its length, the
place of its last argument, the position an overflow reports, the length
of a hotkey name's word); the script stops when one does not. Run it again
after changing an input layout; the same script gives the same files.
"""
import pathlib
import shutil
import struct

FUZZ = pathlib.Path(__file__).resolve().parent
CORPUS = FUZZ / "corpus"
DICTIONARIES = FUZZ / "dictionaries"
TEST_DATA = FUZZ.parent / "tests" / "data"

# Characters, one byte each, as support/fuzz_input.h reads them.
ANY_UNIT = 0xF0
SHORTHANDS = {"\u3000": 0xF1, "\u4e00": 0xF2, "\uffff": 0xF3, "\u0100": 0xF4}
REPEAT = 0xF5


def chars(s):
    out = bytearray()
    for ch in s:
        c = ord(ch)
        if ch in SHORTHANDS:
            out.append(SHORTHANDS[ch])
        elif c < ANY_UNIT or REPEAT < c <= 0xFF:
            out.append(c)
        else:
            out += bytes([ANY_UNIT]) + struct.pack("<H", c)
    return bytes(out)


def repeat(length):
    """The characters since the last repeat, repeated until the text holds length characters."""
    return bytes([REPEAT]) + struct.pack("<H", length)


# ---- Limits, checked --------------------------------------------------------------

def decoded(data):
    """The text a target reads from data, as support/fuzz_input.cpp reads it: up to a NUL or the end."""
    out, repeated, i = [], 0, 0
    while i < len(data):
        b = data[i]
        i += 1
        if b == REPEAT:
            length = struct.unpack_from("<H", data, i)[0]
            i += 2
            j = repeated
            while repeated < len(out) and len(out) < length:
                out.append(out[j])
                j += 1
            repeated = len(out)
            continue
        if b == ANY_UNIT:
            c = chr(struct.unpack_from("<H", data, i)[0])
            i += 2
        elif ANY_UNIT < b < REPEAT:
            c = next(ch for ch, code in SHORTHANDS.items() if code == b)
        else:
            c = chr(b)
        if c == "\0":
            break
        out.append(c)
    return "".join(out)


def layout(text):
    """Where the tokenizer puts a text of letters, blanks, quotes and switches:
    (the number of arguments, the position of the last one's last character,
    the position an overflow reports or None)."""
    if "://" in text:
        raise SystemExit("layout() does not follow a letter before ://")
    pieces, piece, quoted, word_starts_switch = [], None, False, False
    for c in text:
        if c == '"':
            quoted = not quoted
            continue
        if c in " \t" and not quoted:
            if piece:
                pieces.append(piece)
            piece = None
            continue
        if piece is None:
            piece, word_starts_switch = "", c == "/"
        elif c == "/" and not quoted and word_starts_switch and len(piece) >= 2:
            pieces.append(piece)
            piece = ""
        piece += c
    if piece:
        pieces.append(piece)
    b, last = 0, None
    for k, piece in enumerate(pieces):
        if k >= 1024:
            return 1024, last, (b if b >= 8191 else None)
        if b + len(piece) > 8191:
            return k, last, max(b, 8191)
        last = b + len(piece) - 1
        b += len(piece) + 1
    return len(pieces), last, None


def limit(data, length=None, arguments=None, last_at=None, overflow_at=None, words=None):
    """data, a text's bytes, once the text they spell is checked to hold what the seed says."""
    found = decoded(data)
    problems = []
    if length is not None and len(found) != length:
        problems.append(f"{len(found)} characters, not {length}")
    if arguments is not None or last_at is not None or overflow_at is not None:
        got = layout(found)
        if got != (arguments, last_at, overflow_at):
            problems.append(f"arguments, last position, overflow {got}, not {(arguments, last_at, overflow_at)}")
    if words is not None:
        # A hotkey name's words, as far as a name without "--" or a leading "-" has them.
        if "--" in found or found.startswith("-"):
            raise SystemExit("limit() splits only names without a dash that begins a word")
        got = [len(word) for word in found.split("-")]
        if got != words:
            problems.append(f"words of {got} characters, not {words}")
    if problems:
        raise SystemExit(f"a limit seed misses its limit: {found[:40]!r}... has " + "; ".join(problems))
    return data


def text(s, end=True):
    return chars(s) + (b"\0" if end else b"")


def long_text(body, length, tail=""):
    """body repeated to length characters, then tail, NUL-ended: alone or after a repeat."""
    return chars(body) + repeat(length) + text(tail)


def byte(v):
    return struct.pack("<B", v & 0xFF)


def word(v):
    return struct.pack("<H", v & 0xFFFF)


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
    # The platform's spaces above U+00FF, and characters it does not call one.
    'a\u1680b\u2000c\u200ad\u2028e\u2029f\u202fg\u205fh\u3000i\u180ej\ufeffk\u200bl\u00a0m\u0085n',
    # Letters before "://" above U+00FF, and characters that are none: of
    # U+0000-U+00FF the platform calls U+00AA, U+00B5 and U+00BA letters.
    '/\u0391://a/b /\u2160://c/d /\u00aa://e/f /\u00b5://g/h /\uff21://i/j /\u02b0://k/l /\u0300://m/n /\u00ba://o/p',
    '/\u00c0://a/b /\u00d7://c/d /\u00f7://e/f /\u00ff://g/h /\u00df://i/j /1://k/l /_://m/n',
]


def helpers(capacity=16, used=4, value=-123):
    """What the tokenizer target gives the text helpers after its two texts."""
    return word(capacity) + word(used) + dword(value)


def tokenize(first, second=b"\0", flags=0, after=b""):
    """Two texts, each bytes already or a str to encode."""
    encode = lambda t: t if isinstance(t, bytes) else text(t)
    return byte(flags) + encode(first) + encode(second) + (after or helpers())


# Texts the text helpers read: decimal numbers as a C runtime reads them.
NUMBERS = ["", "0", "24", " \t+100", "-2147483648", "2147483647", "2147483648", "-2147483649", "+", "-x",
           "\u3000\u2028 42x", "\u0085 7", "99999999999999999999", "24.00"]


def tokenizer():
    examples = WORKED_EXAMPLES + WHITE_SPACE
    for i, example in enumerate(examples):
        # Each after the one before: what one call leaves must not show in the next.
        write("tokenizer", f"example-{i:02}", tokenize(examples[i - 1], example, flags=i & 1))
    write("tokenizer", "8191-letters", tokenize(limit(long_text("a", 8191), arguments=1, last_at=8190), "b"))
    write("tokenizer", "8192-letters", tokenize(limit(long_text("a", 8192), arguments=0, overflow_at=8191), "a b"))
    write("tokenizer", "8191-letters-blank", tokenize(limit(long_text("a", 8191, " "), arguments=1, last_at=8190), ""))
    write("tokenizer", "8191-letters-blank-letter",
          tokenize(limit(long_text("a", 8191, " b"), arguments=1, last_at=8190, overflow_at=8192), "/a/b"))
    write("tokenizer", "8190-switch-split",
          tokenize(limit(chars("/") + repeat(1) + long_text("a", 8190, "/b"), arguments=1, last_at=8189,
                         overflow_at=8191)))
    write("tokenizer", "8191-quoted",
          tokenize(limit(chars('"') + repeat(1) + long_text("a ", 8191, 'a"'), arguments=1, last_at=8190)))
    write("tokenizer", "1024-arguments", tokenize(limit(long_text("a ", 2047), arguments=1024, last_at=2046), "b c"))
    write("tokenizer", "1025-arguments",
          tokenize(limit(long_text("a ", 2049), arguments=1024, last_at=2046), " x y z "))
    write("tokenizer", "1025-switches", tokenize(limit(long_text("/a", 2050), arguments=1024, last_at=3070), "/b/c"))
    # 1023 arguments take positions 0-2045; the 1024th ends at 8190.
    write("tokenizer", "1024th-ends-at-8190",
          tokenize(limit(chars("a ") + repeat(2046) + long_text("b", 8191, " c"), arguments=1024, last_at=8190,
                         overflow_at=8192)))
    write("tokenizer", "1024th-ends-at-8190-split",
          tokenize(limit(chars("a ") + repeat(2046) + chars("/") + repeat(2047) + long_text("b", 8191, "/c"),
                         arguments=1024, last_at=8190, overflow_at=8192)))
    write("tokenizer", "trimmed-then-short", tokenize('"a   "  "b\u3000"', "c"))
    write("tokenizer", "arguments-then-overflow",
          tokenize("a b c", limit(long_text("d", 8192), arguments=0, overflow_at=8191)))
    write("tokenizer", "many-then-few", tokenize(long_text("a ", 1000), "b", flags=1))
    write("tokenizer", "white-space-runs", tokenize(chars(" ") + repeat(20000) + text("a")))
    # The text helpers at and around their capacities.
    for capacity in (-1, 0, 1, 2, 1023, 1024, 1025):
        for used in {0, max(capacity - 1, 0), max(capacity, 0), capacity + 1}:
            for length in {0, max(capacity - used - 1, 0), max(capacity - used, 0), capacity + 1}:
                first = limit(long_text("x", length), length=length) if length else text("")
                write("tokenizer", f"helpers-{capacity}-{used}-{length}",
                      tokenize(first, "X", after=helpers(capacity, used, -2147483648)))
    for i, number in enumerate(NUMBERS):
        write("tokenizer", f"number-{i:02}", tokenize(number, number.upper(), after=helpers(12, 11, 2147483647)))
    write("tokenizer", "number-1023-zeros",
          tokenize(limit(long_text("0", 1021, "24"), length=1023), "", after=helpers(1024, 1012, 0)))
    write("tokenizer", "number-2000-nines",
          tokenize(limit(long_text("9", 2000), length=2000), "", after=helpers(1024, 1013, -1)))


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


def hotkey(name, codes=()):
    return text(name) + b"".join(dword(code) for code in codes)


HOTKEY_EDGES = [
    "", "-", "--", "Alt--", "Ctrl-", "Win-C", "F13", "Shift-Alt-F1", "ctrl-alt-shift-f1", "Alt-\u00bd",
    "Ctrl-Shift-\u00db", "Num-", "Ctrl-Num-", "Ctrl-Shift-Num+", "Shift-Shift-F1", "Alt-Ctrl-F1", "A-C", "s-c-a-F1",
    "control-pageup", "alt-backquote", "Alt-PageUp", "Ctrl-C", "Ctrl-Alt-Del", "Alt-\u00fc", "shift-s", "S-s",
    "Control-Ctl-C-Ctrl-F1", "alt-A-a-alt-x", "Ctrl-Equals", "alt-grave", "Alt-Backspace", "Alt-BkSp",
]
MODIFIER_SPELLINGS = ["s-", "Shift-", "c-", "CTL-", "ctrl-", "Control-", "a-", "ALT-", "Ctrl-Shift-", "Ctrl-Alt-",
                      "c-a-s-"]


def hotkey_names():
    names = set()
    for generation in ("legacy", "current"):
        for i, (name, cells) in enumerate(table(generation)):
            names.add(PREFIXES[i % len(PREFIXES)] + name)
            names.add(MODIFIER_SPELLINGS[i % len(MODIFIER_SPELLINGS)] + name.lower())
        for i, (alias, _) in enumerate(aliases(generation)):
            names.add(alias)
            names.add(MODIFIER_SPELLINGS[i % len(MODIFIER_SPELLINGS)] + alias.upper())
        # Every cell's code: its display name, and that name parsed back.
        for i, (name, cells) in enumerate(table(generation)):
            write("hotkey_name", f"cells-{generation}-{i:02}", hotkey(name, cells))
    for i, name in enumerate(sorted(names)):
        write("hotkey_name", f"name-{i:03}", hotkey(name))
    for i, name in enumerate(HOTKEY_EDGES):
        write("hotkey_name", f"edge-{i:02}", hotkey(name))
    # Tokens at the 1023 characters the parser keeps, and past them.
    for length in (1022, 1023, 1024, 1025):
        write("hotkey_name", f"long-key-{length}",
              limit(chars("Alt-") + repeat(4) + long_text("x", 4 + length), words=[3, length]))
        write("hotkey_name", f"long-modifier-{length}",
              limit(chars("ctrl") + repeat(4) + long_text("l", length, "-F1"), words=[length, 2]))
    write("hotkey_name", "long-key-name", limit(chars("F1") + repeat(2) + long_text("1", 1023), words=[1023]))
    write("hotkey_name", "codes", hotkey("", [0, -1, -2, 0x3004A, 0x7005E, 0x1002E, 0x7FFFFFFF, -0x80000000,
                                              0x20000, 0x1C, 0x87F]))


# ---- sound arguments -------------------------------------------------------------------

EMPTY, ECHO, PREFIXED, SIZED = range(4)
EXISTS = 4

SOUND_NAMES = ["None", "Success", "Asterisk", "Question", "Hand", "Exit", "Start", "Welcome", "Exclamation",
               "Exclam", "Default", "OK", "Error", "Honk", "*", "!", "?", "sUcCeSs", "NONE"]

SOUND_CASES = [
    # flags, true-name length, argument, true name's ending
    (EMPTY, 0, "", ""),
    (EMPTY, 0, "succ", ""),
    (EMPTY, 0, "ding*", ""),
    (EMPTY, 0, "*.wav", ""),
    (EMPTY, 0, "nothere.wav", ""),
    (PREFIXED, 0, "nothere.wav", ""),
    (PREFIXED | EXISTS, 0, "ding.WAV", ""),
    (PREFIXED | EXISTS, 0, "success.wav", ""),
    (PREFIXED | EXISTS, 0, "ding.mp3", ""),
    (PREFIXED | EXISTS, 0, "my.ding.wav", ""),
    (PREFIXED | EXISTS, 0, "ding.wave", ""),
    (PREFIXED | EXISTS, 0, "ding.wa", ""),
    (PREFIXED | EXISTS, 0, ".wav", ""),
    (ECHO | EXISTS, 0, "C:\\dir.d\\file", ""),
    (ECHO | EXISTS, 0, "C:/dir.d/ding.wav", ""),
    (ECHO | EXISTS, 0, "C:\\dir.d/ding.wav", ""),
    (ECHO | EXISTS, 0, "C:/dir.d\\ding.wav", ""),
    (ECHO | EXISTS, 0, "C:/dir/ding.w\u00c1v", ""),
    (ECHO | EXISTS, 0, "\u4e00\u0100.wav", ""),
    (SIZED | EXISTS, 1023, "long.wav", ".wav"),
    (SIZED | EXISTS, 1024, "long.wav", ".wav"),
    (SIZED | EXISTS, 1022, "long.wav", ".WAV"),
    (SIZED | EXISTS, 32767, "long.wav", ".wav"),
    (SIZED | EXISTS, 32768, "long.wav", ".wav"),
    (SIZED, 32768, "long.wav", ".wav"),
    (SIZED | EXISTS, 0, "empty.wav", ""),
    (SIZED | EXISTS, 4, "short.wav", ".wav"),
]


def batch_name(prefix):
    """A batch file's name that, at line 1, makes "%_batchname [%_batchline]  " prefix characters long."""
    return limit(long_text("n", prefix - 6), length=prefix - len(" [1]  "))


def sound(flags, length, argument, ending, batch="0", name="", line="1"):
    """The host's answers, then the argument; each text bytes already or a str."""
    encode = lambda t: t if isinstance(t, bytes) else text(t)
    return byte(flags) + word(length) + encode(ending) + encode(batch) + encode(name) + encode(line) + encode(argument)


def sound_arguments():
    for i, name in enumerate(SOUND_NAMES):
        write("sound_argument", f"name-{i:02}", sound(EMPTY, 0, name, ""))
    for i, case in enumerate(SOUND_CASES):
        write("sound_argument", f"case-{i:02}", sound(*case))
    write("sound_argument", "argument-8190",
          sound(ECHO | EXISTS, 0, limit(long_text("a", 8186, ".wav"), length=8190), ""))
    write("sound_argument", "argument-8190-missing", sound(ECHO, 0, limit(long_text("b", 8186, ".wav"), length=8190), ""))
    # Inside a batch file: "%_batchname [%_batchline]  " fills 8191 characters
    # of the prefix's buffer, 8192 (all of it) or more; a name holding "%".
    for length in (8191, 8192, 8193):
        write("sound_argument", f"batch-prefix-{length}",
              sound(PREFIXED | EXISTS, 0, "ding.mp3", "", "1", batch_name(length), "1"))
    write("sound_argument", "batch-line-9000",
          sound(EMPTY, 0, "beep", "", "1", "C:\\b.btm", limit(long_text("7", 9000), length=9000)))
    write("sound_argument", "batch-percent", sound(EMPTY, 0, "beep", "", "1", "C:\\batch %s %d %n %%.btm", "12"))
    write("sound_argument", "batch-empty", sound(EMPTY, 0, "", "", "", "", ""))
    write("sound_argument", "batch-0-text", sound(EMPTY, 0, "", "", "0abc", "x.btm", "3"))


# ---- registry values --------------------------------------------------------------------------

HOTKEY, SUCCESS, FAILURE, SUCCESS_FILE, FAILURE_FILE, OTHER = range(6)
REG_SZ, REG_EXPAND_SZ, REG_BINARY, REG_DWORD, REG_DWORD_BIG_ENDIAN, REG_MULTI_SZ, REG_QWORD = 1, 2, 3, 4, 5, 7, 11
MADE = 0x08
MADE_TERMINATED = 0x18
OVERFLOW_FILLS = 4
MACHINE = 8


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
    "files-without-code-30": valid_set(0x1003F, 1, 29) + value(SUCCESS_FILE, REG_SZ, utf16("C:\\ok.wav\0"))
    + value(FAILURE_FILE, REG_SZ, utf16("C:\\no.wav\0")),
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
        # A buffer too small gets the start of the data, as Windows may leave it.
        write("load_settings", f"{generation}-file-2050-filled",
              byte(flags | 2 | OVERFLOW_FILLS) + byte(0) + valid_set(0x1002E, 30, 30)
              + made_path(SUCCESS_FILE, 2050, True) + made_path(FAILURE_FILE, 2049, False))
        write("load_settings", f"{generation}-number-5-bytes-filled",
              byte(flags | 2 | OVERFLOW_FILLS) + byte(0) + SETTINGS_CASES["number-5-bytes"])
        write("load_settings", f"{generation}-machine", byte(flags | 2 | MACHINE) + byte(0x41) + SETTINGS_CASES["files"])


# ---- the clavonet command ------------------------------------------------------------------------

KEY = 1
CREATE_FAILS = 2
WRITE_FAILS = 4
ROOT_OVERFLOW_FILLS = 8
SIZED_TEXTS = 0x20000000


def command(commands, flags=EMPTY, length=0, version="24", batch="0", name="", line="1", user=b"\0\0",
            machine=b"\0\0", ending=".wav"):
    """The host, its version, the two roots, then the commands; texts bytes already or a str."""
    encode = lambda t: t if isinstance(t, bytes) else text(t)
    data = byte(flags) + word(length) + encode(ending) + encode(batch) + encode(name) + encode(line)
    return data + encode(version) + user + machine + b"".join(encode(c) for c in commands)


def saved(values_bytes, count, flags=KEY):
    return byte(flags) + byte(count) + values_bytes


COMMAND_CASES = {
    "report": [""],
    "change-and-report": ["/K:Ctrl-Alt-F5 /C:none /E:hand", ""],
    "help": ["/?", "/??", "/K:F5 /?", "/??x /?"],
    "list": ["/L", "/L /K:F5", "/L /S", "/K:F5 /C:none /L /S", "/l /d", "/L /R"],
    "defaults-restore": ["/D /R", "/D /K:F5", "/R /C:NONE", "/r /d"],
    "save-restore": ["/K:Alt-F1 /S", "/D", "/R", "/S!", "/R", "/s /s!", "/S! /S"],
    "errors": ["/x", "foo", "/K", "/K:Ctrl-C", "/K:A", "/C:", "/E:beep", "/C:*.wav", "/Lx", "/S!!", "/Dx",
               "/K:Shift-Alt-F1", "/K=F13", "/E=", "/c:succ"],
    "separators": ["/c=success/e:ERROR", "/Csuccess /Enone", '"/K:Ctrl-Alt-F5" "/C:my file.wav"', '" " /d'],
    "sounds": ["/C:* /E:!", "/C:? /E:exclam", "/C:OK /E:Honk", "/C:Welcome /E:Start", "/C:Exit /E:Hand",
               "/C:Asterisk /E:Question", "/C:Default /E:Error"],
    "overflow": ["/K:F5 /C:none", limit(long_text("a", 8192), arguments=0, overflow_at=8191),
                 limit(chars("/K:") + repeat(3) + long_text("x", 8193), arguments=0, overflow_at=8191),
                 limit(long_text("/D ", 3075), arguments=1024, last_at=3070), "/E:hand /C:none"],
    "last-wins": ["/C:none /C:hand /E:ok /E:honk /K:F5 /K:Alt-F6", "/S /S! /S", "/S! /S /S!"],
}


def settings_command():
    versions = {"24": "24", "23": "23", "24.00": "24.00", "abc": "abc", "101": "101", "7": "7", "8": "8",
                "100": "100", "plus-100": " \u3000+100", "2147483648": "2147483648", "-2147483649": "-2147483649",
                "empty": "", "1023-zeros": limit(long_text("0", 1021, "24"), length=1023),
                "1024-zeros": limit(long_text("0", 1022, "24"), length=1024),
                "nines": limit(long_text("9", 1500), length=1500), "blanks": limit(long_text(" ", 1021, "24"), length=1023)}
    for name, version in versions.items():
        write("settings_command", f"version-{name}",
              command(["/K:Ctrl-Alt-Shift-F1", "", "/L", "/K:Ctrl-Num- /K:Ctrl-\\"], version=version))
    for name, commands in COMMAND_CASES.items():
        write("settings_command", name, command(commands))
        write("settings_command", f"{name}-legacy", command(commands, version="23"))
    files = ["/C:ding.wav /E:ding.wav /S", "/R", "/E:none /S", "/R", "", "/C:x.wav /E:x.wav /S!", "/D /S!", "/R"]
    write("settings_command", "files-saved", command(files, PREFIXED | EXISTS))
    for length in (1022, 1023, 1024):
        write("settings_command", f"file-{length}", command(["/C:long.wav /S", "/R", "/E:a.wav"], SIZED | EXISTS,
                                                             length))
    write("settings_command", "file-32768", command(["/C:long.wav"], SIZED | EXISTS, 32768))
    write("settings_command", "file-other-ending", command(["/C:long.wav"], SIZED | EXISTS, 40, ending=".mp3"))
    write("settings_command", "batch", command(["/x", "/C:ding.mp3"], PREFIXED | EXISTS, batch="1",
                                               name="C:\\a %s %d %n %%.btm", line="12"))
    for length in (8191, 8192, 8193):
        write("settings_command", f"batch-prefix-{length}",
              command(["/x", "/S!"], batch="1", name=batch_name(length), line="1",
                      machine=byte(CREATE_FAILS) + dword(5) + byte(0)))
    # Saving that fails: the key cannot be created, or one write fails, with
    # system texts ordinary, of white space only, ending in U+0085, of 1022
    # to 1025 characters, and none at all.
    statuses = [5, 1450, 1451, 12345, 0xFFFFFFFF, 0x80000000] + [SIZED_TEXTS | n for n in (1022, 1023, 1024, 1025)]
    for status in statuses:
        write("settings_command", f"save-create-fails-{status:x}",
              command(["/S!", "/S"], machine=byte(CREATE_FAILS) + dword(status) + byte(0)))
    for value_name in range(5):
        write("settings_command", f"save-write-fails-{value_name}",
              command(["/C:a.wav /S", "/R", "/D /S"], PREFIXED | EXISTS,
                      user=byte(KEY | WRITE_FAILS) + byte(1 << value_name) + dword(5) + byte(0)))
    # Several writes fail: the last failure's status is the result.
    for failing in (0b00011, 0b00110, 0b11111, 0b11000):
        statuses = b"".join(dword(5 + i) for i in range(5) if failing & 1 << i)
        write("settings_command", f"save-writes-fail-{failing:05b}",
              command(["/C:a.wav /E:b.wav /S", "/C:none /S"], PREFIXED | EXISTS,
                      user=byte(KEY | WRITE_FAILS) + byte(failing) + statuses + byte(0)))
    write("settings_command", "save-write-fails-with-success",
          command(["/S"], user=byte(KEY | CREATE_FAILS | WRITE_FAILS) + dword(0) + byte(2) + dword(0) + byte(0)))
    stored = valid_set(0x1002E, 30, 30) + made_path(SUCCESS_FILE, 2046, True) + made_path(FAILURE_FILE, 2048, False)
    write("settings_command", "restore-files", command(["/R", "/S", "/R"], user=saved(stored, 5)))
    too_long = valid_set(0x1002E, 30, 30) + made_path(SUCCESS_FILE, 2050, True) + made_path(FAILURE_FILE, 2048, True)
    write("settings_command", "restore-too-long",
          command(["/R", "/R"], user=saved(too_long, 5, KEY | ROOT_OVERFLOW_FILLS), machine=saved(too_long, 5)))
    write("settings_command", "restore-machine",
          command(["/R"], user=saved(valid_set(0x12345), 3), machine=saved(valid_set(0x7005E), 3)))
    write("settings_command", "restore-machine-legacy",
          command(["/R"], version="23", user=saved(valid_set(0x12345), 3), machine=saved(valid_set(0x7005E), 3)))
    write("settings_command", "restore-none", command(["/R"], machine=saved(valid_set(0x1002E, 31), 3)))
    write("settings_command", "restore-user-first",
          command(["/R", "/D", "/R"], user=saved(valid_set(0x1003F, 0, 17), 3), machine=saved(valid_set(0x7005E), 3)))
    write("settings_command", "restore-unnamed-sounds",
          command(["/R", "/C:none /R"], user=saved(valid_set(0, 5, 28), 3)))


# ---- wave_length -----------------------------------------------------------------------------------------

def chunk(tag, body, declared=None):
    size = len(body) if declared is None else declared
    return tag + struct.pack("<I", size) + body + (b"\0" if len(body) % 2 else b"")


def pcm(rate=22050, channels=1, bits=16, extra=b""):
    align = channels * bits // 8
    return struct.pack("<HHIIHH", 1, channels, rate, rate * align, align, bits) + extra


def riff(*chunks, declared=None):
    body = b"WAVE" + b"".join(chunks)
    return b"RIFF" + struct.pack("<I", len(body) if declared is None else declared) + body


def wave_lengths():
    # The targets read at most 4096 bytes (run.sh): of the built-in sound,
    # its header and the start of its data.
    write("wave_length", "built-in-sound-head", (FUZZ.parent / "sounds" / "success.wav").read_bytes()[:4096])
    write("wave_length", "one-second", riff(chunk(b"fmt ", pcm(rate=1000, bits=8)), chunk(b"data", bytes(1000))))
    write("wave_length", "rounded-up", riff(chunk(b"fmt ", pcm(rate=3, bits=8)), chunk(b"data", b"\1")))
    write("wave_length", "data-first", riff(chunk(b"data", bytes(10)), chunk(b"fmt ", pcm())))
    write("wave_length", "odd-chunk-padded", riff(chunk(b"LIST", b"abc"), chunk(b"fmt ", pcm()), chunk(b"data", b"x")))
    write("wave_length", "fmt-18-bytes", riff(chunk(b"fmt ", pcm(extra=b"\0\0")), chunk(b"data", bytes(8))))
    write("wave_length", "fmt-15-bytes", riff(chunk(b"fmt ", pcm()[:15]), chunk(b"data", bytes(8))))
    write("wave_length", "fmt-cut-short", riff(chunk(b"data", bytes(8)), b"fmt " + struct.pack("<I", 16) + pcm()[:10]))
    write("wave_length", "fmt-declared-past-end", riff(chunk(b"data", bytes(8)), chunk(b"fmt ", pcm(), declared=1000)))
    write("wave_length", "data-declared-past-end", riff(chunk(b"fmt ", pcm()), chunk(b"data", bytes(4), declared=88200)))
    write("wave_length", "data-largest", riff(chunk(b"fmt ", pcm(rate=1, bits=8)), chunk(b"data", b"", declared=0xFFFFFFFF)))
    write("wave_length", "rate-zero", riff(chunk(b"fmt ", pcm(rate=0)), chunk(b"data", bytes(8))))
    write("wave_length", "rate-largest", riff(chunk(b"fmt ", struct.pack("<HHIIHH", 1, 8, 0xFFFFFFFF, 0, 0xFFFF, 16)),
                                               chunk(b"data", bytes(2))))
    write("wave_length", "no-data", riff(chunk(b"fmt ", pcm())))
    write("wave_length", "two-of-each", riff(chunk(b"fmt ", pcm(rate=1000, bits=8)), chunk(b"data", bytes(2000)),
                                              chunk(b"fmt ", pcm(rate=1)), chunk(b"data", bytes(1))))
    write("wave_length", "header-7-bytes-left", riff(chunk(b"fmt ", pcm())) + b"data\0\0\0")
    write("wave_length", "not-riff", b"RIFX" + riff(chunk(b"fmt ", pcm()), chunk(b"data", bytes(4)))[4:])
    write("wave_length", "not-wave", riff(chunk(b"fmt ", pcm()))[:8] + b"AVI ")
    write("wave_length", "riff-only", b"RIFF\0\0\0\0WAVE")
    write("wave_length", "riff-10-bytes", b"RIFF\0\0\0\0WA")
    write("wave_length", "two-fmt-then-data", riff(chunk(b"fmt ", pcm(rate=1000, bits=8)), chunk(b"fmt ", pcm(rate=1)),
                                                    chunk(b"data", bytes(2000))))


# ---- dictionaries ----------------------------------------------------------------------------------------

def dictionary(target, words):
    DICTIONARIES.mkdir(exist_ok=True)
    lines = []
    for word in sorted(set(words)):
        escaped = "".join(f"\\x{b:02X}" if b < 0x20 or b >= 0x7F or b in b'"\\' else chr(b) for b in chars(word))
        lines.append(f'"{escaped}"')
    (DICTIONARIES / f"{target}.dict").write_text("\n".join(lines) + "\n")


def dictionaries():
    if DICTIONARIES.exists():
        shutil.rmtree(DICTIONARIES)
    modifiers = ["s-", "shift-", "c-", "ctl-", "ctrl-", "control-", "a-", "alt-"]
    keys = [name for generation in ("legacy", "current") for name, _ in table(generation)]
    keys += [alias for generation in ("legacy", "current") for alias, _ in aliases(generation)]
    keys = [k for k in keys if len(k) > 1]
    options = ["/C:", "/E:", "/K:", "/D", "/L", "/R", "/S", "/S!", "/?", "/??", "/c=", "/e=", "/k="]
    files = [".wav", ".WAV", "://", "\\", "C:\\", '"']
    dictionary("hotkey_name", modifiers + keys)
    dictionary("sound_argument", SOUND_NAMES + files)
    dictionary("settings_command", options + modifiers + keys + SOUND_NAMES + files)
    (DICTIONARIES / "wave_length.dict").write_text("".join(f'"{tag}"\n' for tag in ("RIFF", "WAVE", "fmt ", "data", "LIST")))
    dictionary("tokenizer", ["://", '"', "/C:", "\u3000", "\u00a0", "\u0085", "-2147483648", "2147483647"])


def main():
    if CORPUS.exists():
        shutil.rmtree(CORPUS)
    tokenizer()
    hotkey_names()
    sound_arguments()
    load_settings()
    settings_command()
    wave_lengths()
    dictionaries()


if __name__ == "__main__":
    main()
