#!/usr/bin/env python3
"""Draws a keyboard picture of the hotkeys that `clavonet /L` lists.

Reads the list (UTF-8, one key a line, items separated by " · ") from a
file or standard input and writes an SVG: every key of the lists stands at
its place on a keyboard, with one small cell per modifier combination,
filled where the combination can be a hotkey.

    python3 scripts/hotkey_picture.py LIST TITLE > picture.svg
"""
import html
import sys

PREFIXES = ["Ctrl-Alt-Shift-", "Ctrl-Shift-", "Ctrl-Alt-", "Shift-", "Ctrl-", "Alt-", ""]
COLUMNS = ["", "Shift-", "Ctrl-", "Alt-", "Ctrl-Shift-", "Ctrl-Alt-", "Ctrl-Alt-Shift-"]
CELL_LABELS = ["–", "S", "C", "A", "CS", "CA", "CAS"]

# Keyboard places: (row, column in key units, width). Both generations'
# names of the same physical key share a place.
U = 1.0
PLACES = {}


def place(names, row, col, width=U):
    for name in names.split():
        PLACES[name] = (row, col, width)


for i in range(12):
    place(f"F{i + 1}", 0, 1.5 + i + (i // 4) * 0.4)
place("` Grave", 1, 0)
for i, d in enumerate("1234567890"):
    place(d, 1, 1 + i)
place("- Minus", 1, 11)
place("= Plus", 1, 12)
place("BkSp Backspace", 1, 13, 2)
for i, ch in enumerate("QWERTYUIOP"):
    place(ch, 2, 1.5 + i)
place("[", 2, 11.5)
place("]", 2, 12.5)
place("\\", 2, 13.5, 1.5)
for i, ch in enumerate("ASDFGHJKL"):
    place(ch, 3, 1.75 + i)
place(";", 3, 10.75)
place("'", 3, 11.75)
place("Enter", 3, 12.75, 2.25)
for i, ch in enumerate("ZXCVBNM"):
    place(ch, 4, 2.25 + i)
place(",", 4, 9.25)
place(". Decimal", 4, 10.25)
place("/ Divide", 4, 11.25)
place("Ins", 1, 15.5)
place("Home", 1, 16.5)
place("PgUp", 1, 17.5)
place("Del", 2, 15.5)
place("End", 2, 16.5)
place("PgDn", 2, 17.5)
place("Up", 4, 16.5)
place("Left", 5, 15.5)
place("Down", 5, 16.5)
place("Right", 5, 17.5)
place("Num/", 1, 19)
place("Num* *", 1, 20)
place("Num-", 1, 21)
place("Num+", 2, 21)


def parse(lines):
    """Key name -> set of available prefixes, in list order."""
    keys = {}
    for line in lines:
        line = line.rstrip("\r\n")
        if not line:
            continue
        name, available = None, set()
        for item in line.split(" · "):
            prefix = next(p for p in PREFIXES if item.startswith(p) and len(item) > len(p))
            name = item[len(prefix):]
            available.add(prefix)
        keys[name] = available
    return keys


def svg(keys, title, columns):
    key_w, key_h, pad = 70, 58, 6
    width = int(22.4 * key_w)
    height = int(6 * key_h + 120)
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
           f'font-family="DejaVu Sans, Arial, sans-serif">',
           f'<rect width="{width}" height="{height}" fill="#fbfbfb"/>',
           f'<text x="12" y="26" font-size="18" font-weight="bold">{html.escape(title)}</text>']
    total = sum(len(v) for v in keys.values())
    out.append(f'<text x="12" y="48" font-size="13" fill="#444">{len(keys)} keys, {total} possible hotkeys. '
               f'Cells: ' + ", ".join(f"{l} = {c[:-1] or 'alone'}" for l, c in zip(CELL_LABELS, COLUMNS[:columns]))
               + '</text>')
    top = 64
    for name, available in keys.items():
        row, col, w = PLACES.get(name, (5, 0.5 + 2 * list(keys).index(name) % 10, U))
        x, y = 12 + col * key_w, top + row * key_h
        kw = w * key_w - pad
        out.append(f'<rect x="{x}" y="{y}" width="{kw}" height="{key_h - pad}" rx="6" fill="#fff" stroke="#555"/>')
        out.append(f'<text x="{x + 5}" y="{y + 17}" font-size="13">{html.escape(name)}</text>')
        cell = (kw - 8) / columns
        for i in range(columns):
            on = COLUMNS[i] in available
            cx = x + 4 + i * cell
            out.append(f'<rect x="{cx:.1f}" y="{y + 26}" width="{cell - 1.5:.1f}" height="20" rx="2" '
                       f'fill="{"#2e8b57" if on else "#e6e6e6"}"><title>{html.escape(COLUMNS[i] + name)}'
                       f'{"" if on else " (not a hotkey)"}</title></rect>')
            if cell > 11:
                out.append(f'<text x="{cx + (cell - 1.5) / 2:.1f}" y="{y + 40}" font-size="8" text-anchor="middle" '
                           f'fill="{"#fff" if on else "#999"}">{CELL_LABELS[i]}</text>')
    out.append("</svg>")
    return "\n".join(out) + "\n"


if __name__ == "__main__":
    source = open(sys.argv[1], encoding="utf-8") if len(sys.argv) > 1 and sys.argv[1] != "-" else sys.stdin
    title = sys.argv[2] if len(sys.argv) > 2 else "Clavonet hotkeys"
    keys = parse(source.read().splitlines())
    columns = 7 if any("Ctrl-Alt-Shift-" in v for v in keys.values()) else 6
    sys.stdout.write(svg(keys, title, columns))
