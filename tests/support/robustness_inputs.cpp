/*
 * Generates random inputs for robustness tests: UTF-16 text with odd and lone surrogate units,
 * input lines, keystrokes with hotkey codes and key names, and command-line argument strings built
 * from the /K, /C, /E, /D, /R, /S and /S! options. Every draw comes from the caller's Dice, so a
 * run's output depends only on that Dice's state and the order of calls. Key names are spelt from
 * the reference key tables of either generation, chosen through KeyTableOf(bool), with modifier
 * words, aliases and case varied. The tidy flag narrows the choices toward well-formed pieces, but
 * long or raw random text can still be produced. RandomPlannedArguments also records the arguments
 * its text should split into.
 */
#include "tests/support/robustness_inputs.h"

#include "reference/keys.h"
#include "tests/support/ascii_case.h"
#include "tests/support/utf16.h"

#include <algorithm>

namespace {

// The ASCII white-space characters plus several non-ASCII units; RandomText, Separator and the
// argument separators draw from this list.
const std::vector<wchar_t> WhiteSpaceUnits = {L'\t',  L'\n',  L'\v',  L'\f',  L'\r',  L' ',  0x00A0,
                                              0x0085, 0x1680, 0x2007, 0x2028, 0x3000, 0xFEFF};

// Each unit is passed through SwapAsciiCase with a 30% chance, independently of its neighbours.
std::wstring WithRandomCase(Dice& dice, std::wstring text) {
    for (wchar_t& c : text) {
        if (dice.Chance(30)) c = SwapAsciiCase(c);
    }
    return text;
}

// One small change: a character inserted, removed or replaced, a dash
// added, or the text made far longer than any name.
std::wstring Mutated(Dice& dice, std::wstring text) {
    // The position is in [0, size), or 0 for empty text. On empty text, cases 1 and 2 leave the
    // text unchanged.
    const size_t at = text.empty() ? 0 : static_cast<size_t>(dice.Below(static_cast<int>(text.size())));
    // Seven cases; the default (6) inserts "--" at the chosen position.
    switch (dice.Below(7)) {
    case 0: text.insert(at, RandomText(dice, 1)); break;
    case 1:
        if (!text.empty()) text.erase(at, 1);
        break;
    case 2:
        if (!text.empty()) text[at] = RandomText(dice, 1)[0];
        break;
    case 3: text += L"-"; break;
    case 4: text.insert(0, L"-"); break;
    // Appends 1000 to 1100 'x' characters.
    case 5: text += std::wstring(static_cast<size_t>(dice.Between(1000, 1100)), L'x'); break;
    default: text.insert(at, L"--"); break;
    }
    return text;
}

// Current or legacy generation, with equal odds.
const reference::KeyTable& AnyTables(Dice& dice) {
    return reference::KeyTableOf(dice.Chance(50));
}

// A hotkey name for one cell, spelt as users do: modifier words in any
// order, any spelling and case, an alias for the key.
std::wstring SpellCell(Dice& dice, const reference::KeyTable& tables, size_t row, size_t column) {
    // For each modifier, the first word of its list is used 60% of the time; otherwise any word,
    // including the first, is picked.
    static const std::vector<std::wstring> shift = {L"Shift", L"s", L"SHIFT", L"shift", L"S"};
    static const std::vector<std::wstring> ctrl = {L"Ctrl", L"c", L"ctl", L"control", L"CTRL", L"Control"};
    static const std::vector<std::wstring> alt = {L"Alt", L"a", L"ALT", L"alt", L"A"};
    // Canonical order per column: Ctrl, Alt, Shift.
    static const std::vector<std::vector<int>> held = {{}, {1}, {2}, {4}, {2, 1}, {2, 4}, {2, 4, 1}};
    // The column indexes held, so it must be below 7. The numbers 1, 2 and 4 select Shift, Ctrl
    // and Alt words below.
    std::vector<int> modifiers = held[column];
    if (dice.Chance(40)) {
        // A fresh generator seeded from the dice keeps the shuffle reproducible from the dice
        // alone.
        std::shuffle(modifiers.begin(), modifiers.end(), std::mt19937(static_cast<unsigned>(dice.Below(1000))));
    }
    // With a 5% chance the first modifier is repeated, e.g. {2, 1} becomes Ctrl-Shift-Ctrl-.
    if (!modifiers.empty() && dice.Chance(5)) modifiers.push_back(modifiers.front());
    std::wstring name;
    for (const int modifier : modifiers) {
        const auto& words = modifier == 1 ? shift : modifier == 2 ? ctrl : alt;
        // Each word is followed by '-', so column 4 with first words gives "Ctrl-Shift-" before
        // the key.
        name += (dice.Chance(60) ? words.front() : dice.Pick(words)) + L"-";
    }
    std::wstring key = Wide(tables.names[row]);
    if (dice.Chance(30)) {
        std::vector<std::wstring> aliases;
        // Collects every alias whose target, widened, equals the key's name; there may be none.
        for (const auto& [alias, target] : tables.aliases) {
            if (Wide(target) == key) aliases.push_back(Wide(alias));
        }
        if (!aliases.empty()) key = dice.Pick(aliases);
    }
    if (dice.Chance(30)) key = WithRandomCase(dice, key);
    return name + key;
}

// A name for any cell of either generation, sometimes a little broken.
std::wstring RandomCellName(Dice& dice) {
    const reference::KeyTable& tables = AnyTables(dice);
    const auto row = static_cast<size_t>(dice.Below(static_cast<int>(tables.names.size())));
    const auto column = static_cast<size_t>(dice.Below(7));
    // The legacy tables have no Ctrl-Alt-Shift column: such a name reads as 0.
    const std::wstring name = column < tables.cells[row].size() ? SpellCell(dice, tables, row, column)
                                                                : L"Ctrl-Alt-Shift-" + Wide(tables.names[row]);
    // 15% of names get one Mutated change.
    return dice.Chance(15) ? Mutated(dice, name) : name;
}

// The name the hotkey has in either generation, spelt differently.
std::wstring NameNear(Dice& dice, int32_t code) {
    // Searches a randomly chosen generation (current 80% of the time), then current, then legacy.
    // A code in no cell of either table falls back to a random cell name.
    for (const bool current : {dice.Chance(80), true, false}) {
        const reference::KeyTable& tables = reference::KeyTableOf(current);
        for (size_t row = 0; row < tables.cells.size(); ++row) {
            for (size_t column = 0; column < tables.cells[row].size(); ++column) {
                // The first matching cell in row order, then column order, is spelt.
                if (tables.cells[row][column] == code) return SpellCell(dice, tables, row, column);
            }
        }
    }
    return RandomCellName(dice);
}

std::wstring RandomKeyName(Dice& dice, int32_t hotkey) {
    // 35% a name for this hotkey, 40% any cell's name, 15% random text of 0 to 12 units, 10% of
    // 1000 to 1100 units.
    const int kind = dice.Below(100);
    if (kind < 35) return NameNear(dice, hotkey);
    if (kind < 75) return RandomCellName(dice);
    if (kind < 90) return RandomText(dice, static_cast<size_t>(dice.Between(0, 12)));
    return RandomText(dice, static_cast<size_t>(dice.Between(1000, 1100)));
}

// The held keys that turn a host's code into one with these modifier bits.
int HeldFor(Dice& dice, int32_t bits) {
    // The three combinations of the plug-in's bits map to fixed held values. Any other value draws
    // from neutral, where 0 is three times as likely as each other entry.
    if (bits == 0x20000) return 3;
    if (bits == 0x40000) return 6;
    if (bits == 0x60000) return 7;
    static const std::vector<int> neutral = {0, 0, 0, 1, 2, 4, 5};
    return dice.Pick(neutral);
}

int32_t RandomTableCode(Dice& dice) {
    // A code from either generation's hotkey list, with equal odds.
    return dice.Pick(reference::HotkeyCodes(dice.Chance(50)));
}

}  // namespace

// Each step adds one unit, or two when it adds a surrogate pair, and a pair is only added when
// both halves fit. The result therefore has exactly length units, and none is NUL.
std::wstring RandomText(Dice& dice, size_t length) {
    std::wstring text;
    while (text.size() < length) {
        // 55% printable ASCII, 10% white space, 10% in 0xA1 to 0xFF, 10% up to 0xD7FF, 4% from
        // 0xE000 up, 6% a high and low surrogate pair, 3% a lone surrogate, 2% a control in 0x01
        // to 0x1F.
        const int kind = dice.Below(100);
        if (kind < 55) {
            text += static_cast<wchar_t>(dice.Between(0x20, 0x7E));
        } else if (kind < 65) {
            text += dice.Pick(WhiteSpaceUnits);
        } else if (kind < 75) {
            text += static_cast<wchar_t>(dice.Between(0xA1, 0xFF));
        } else if (kind < 85) {
            text += static_cast<wchar_t>(dice.Between(0x100, 0xD7FF));
        } else if (kind < 89) {
            text += static_cast<wchar_t>(dice.Between(0xE000, 0xFFFF));
        } else if (kind < 95 && text.size() + 1 < length) {
            text += static_cast<wchar_t>(dice.Between(0xD800, 0xDBFF));
            text += static_cast<wchar_t>(dice.Between(0xDC00, 0xDFFF));
        } else if (kind < 98) {
            text += static_cast<wchar_t>(dice.Between(0xD800, 0xDFFF));
        } else {
            text += static_cast<wchar_t>(dice.Between(0x01, 0x1F));
        }
    }
    return text;
}

std::wstring RandomLine(Dice& dice) {
    // 10% empty, 60% 1 to 80 units, 20% 80 to 1000, 10% 1000 to 8191.
    const int kind = dice.Below(100);
    if (kind < 10) return L"";
    if (kind < 70) return RandomText(dice, static_cast<size_t>(dice.Between(1, 80)));
    if (kind < 90) return RandomText(dice, static_cast<size_t>(dice.Between(80, 1000)));
    return RandomText(dice, static_cast<size_t>(dice.Between(1000, 8191)));
}

Keystroke RandomKeystroke(Dice& dice, int32_t hotkey, bool current) {
    Keystroke keystroke;
    // A random held value from 0 to 7; some branches below replace it.
    keystroke.held = dice.Below(8);
    const int kind = dice.Below(100);
    // With no positive hotkey, kinds below 25 fall to the table-code branch.
    if (kind < 25 && hotkey > 0) {
        // The hotkey as a host reports it: without the plug-in's bits, or
        // with them, and mostly with the modifiers that add them held.
        const int32_t bits = hotkey & 0x60000;
        // 70% of the time the plug-in's bits are stripped, as a host might report the code.
        keystroke.code = dice.Chance(70) ? hotkey & ~0x60000 : hotkey;
        if (dice.Chance(80)) keystroke.held = HeldFor(dice, bits);
    } else if (kind < 50) {
        keystroke.code = RandomTableCode(dice);
        // Half the time the held keys match the table code's own bits.
        if (dice.Chance(50)) keystroke.held = HeldFor(dice, keystroke.code & 0x60000);
    } else if (kind < 58) {
        static const std::vector<int32_t> bits = {0x20000, 0x40000, 0x60000, 0x80000};
        // One of four bits is forced on. 0x80000 is not among the values HeldFor maps.
        keystroke.code = RandomTableCode(dice) | dice.Pick(bits);
    } else if (kind < 75) {
        keystroke.code = 0;
    } else if (kind < 83) {
        keystroke.code = dice.AnyInt32();
    } else if (kind < 90) {
        static const std::vector<int32_t> negative = {-1, -2, INT32_MIN, -0x1002E, -0x60000, -65536};
        // 70% a fixed edge value, otherwise any negative value.
        keystroke.code = dice.Chance(70) ? dice.Pick(negative) : dice.Between(INT32_MIN, -1);
    } else {
        keystroke.code = dice.Between(1, 0xFFFF);
    }
    // For the current generation, a zero code with a positive hotkey gets a name near the hotkey
    // 60% of the time. The held keys are set from the hotkey's bits, so the name alone carries the
    // hotkey.
    if (current && keystroke.code == 0 && dice.Chance(60) && hotkey > 0) {
        keystroke.held = HeldFor(dice, hotkey & 0x60000);
        keystroke.hasName = true;
        keystroke.name = NameNear(dice, dice.Chance(50) ? hotkey : hotkey & ~0x60000);
    } else {
        // A name is attached 85% of the time when the code is zero, otherwise 50%.
        keystroke.hasName = dice.Chance(keystroke.code == 0 ? 85 : 50);
        if (keystroke.hasName) keystroke.name = RandomKeyName(dice, hotkey);
    }
    keystroke.line = RandomLine(dice);
    return keystroke;
}

namespace {

std::wstring OptionLetters(Dice& dice, const wchar_t* letters) {
    // The slash goes through WithRandomCase too, along with the letters.
    std::wstring option = std::wstring(L"/") + letters;
    return WithRandomCase(dice, option);
}

// "/C", "/E" or "/K" with ':' or '=' or nothing before the value.
std::wstring ValueOption(Dice& dice, const wchar_t* letter, const std::wstring& value) {
    // ':' is listed three times, so it is three times as likely as '=' or no separator.
    static const std::vector<std::wstring> separators = {L":", L":", L":", L"=", L""};
    return OptionLetters(dice, letter) + dice.Pick(separators) + value;
}

const std::vector<std::wstring> SoundNameTexts = {
    L"None",   L"Success", L"Asterisk", L"Question", L"Hand", L"Exit", L"Start", L"Welcome", L"Exclamation",
    L"Exclam", L"Default", L"OK",       L"Error",    L"Honk", L"*",    L"!",     L"?"};

// A sound name in any case, or a real .wav file named in one of many ways.
std::wstring GoodSoundValue(Dice& dice, const SoundFiles& files) {
    // 60% a sound name in random case, otherwise a good file as listed, unquoted.
    return dice.Chance(60) ? WithRandomCase(dice, dice.Pick(SoundNameTexts)) : dice.Pick(files.good);
}

std::wstring SoundValue(Dice& dice, const SoundFiles& files, bool tidy) {
    static const std::vector<std::wstring> words = {L"beep",  L"succ",  L"Successs", L"ding*", L"",
                                                    L"No ne", L"NONE ", L"x://",     L"Hand!", L"Erro r"};
    const int kind = dice.Below(100);
    // Untidy: 55% name, 20% good file, 10% bad file, 8% an odd word, 7% random stem.ext. Tidy: 75%
    // name, 25% good file.
    if (kind < 55 || (tidy && kind < 75)) return WithRandomCase(dice, dice.Pick(SoundNameTexts));
    if (tidy || kind < 75) {
        const std::wstring& name = dice.Pick(files.good);
        // Quoted whenever the name has a space, otherwise 20% of the time.
        return (name.find(L' ') != std::wstring::npos || dice.Chance(20)) ? L"\"" + name + L"\"" : name;
    }
    if (kind < 85) return dice.Pick(files.bad);
    if (kind < 93) return dice.Pick(words);
    // A random stem of 1 to 20 units, a dot, and three random units.
    return RandomText(dice, static_cast<size_t>(dice.Between(1, 20))) + L"." + RandomText(dice, 3);
}

std::wstring HotkeyValue(Dice& dice, bool tidy) {
    // Tidy picks a listed code and spells the first cell holding it. Only a code found in no cell
    // falls through to the untidy choices below.
    if (tidy) {
        const bool current = dice.Chance(50);
        const reference::KeyTable& tables = reference::KeyTableOf(current);
        const int32_t code = dice.Pick(reference::HotkeyCodes(current));
        for (size_t row = 0; row < tables.cells.size(); ++row) {
            for (size_t column = 0; column < tables.cells[row].size(); ++column) {
                if (tables.cells[row][column] == code) return SpellCell(dice, tables, row, column);
            }
        }
    }
    const int kind = dice.Below(100);
    // 70% any cell's name, 8% empty, 17% short random text, 5% 1000 to 3000 units.
    if (kind < 70) return RandomCellName(dice);
    if (kind < 78) return L"";
    if (kind < 95) return RandomText(dice, static_cast<size_t>(dice.Between(1, 15)));
    return RandomText(dice, static_cast<size_t>(dice.Between(1000, 3000)));
}

std::wstring Junk(Dice& dice) {
    static const std::vector<std::wstring> pieces = {
        L"foo", L"/x",        L"/dr",     L"/S!!",     L"/LL",    L"/",       L"//",
        L"///", L"/1://b/c",  L"x://y/z", L"/[!*.bak", L"*.tmp]", L"%s%n%d",  L"/%s",
        L"\"",  L"a\"b c\"d", L"\"\"",    L"\" \"",    L"/K=x",   L"a,b",     L"/C\"x\"",
        L"/?x", L"/??x",      L"/?/?",    L"-K:F5",    L"\\K:F5", L"/\x00C4", L"/\xD83D\xDE00"};
    // 70% a fixed odd piece, otherwise 1 to 30 random units.
    if (dice.Chance(70)) return dice.Pick(pieces);
    return RandomText(dice, static_cast<size_t>(dice.Between(1, 30)));
}

std::wstring Piece(Dice& dice, const SoundFiles& files, bool tidy) {
    const int kind = dice.Below(1000);
    if (kind < 220) return ValueOption(dice, L"K", HotkeyValue(dice, tidy));
    if (kind < 400) return ValueOption(dice, L"C", SoundValue(dice, files, tidy));
    if (kind < 580) return ValueOption(dice, L"E", SoundValue(dice, files, tidy));
    if (kind < 650) return OptionLetters(dice, L"D");
    if (kind < 720) return OptionLetters(dice, L"R");
    if (kind < 810) return OptionLetters(dice, L"S");
    if (kind < 860) return OptionLetters(dice, L"S!");
    if (tidy) return OptionLetters(dice, L"S");
    if (kind < 885) return OptionLetters(dice, L"L");
    if (kind < 893) return L"/?";
    if (kind < 897) return L"/??";
    return Junk(dice);
}

std::wstring Separator(Dice& dice) {
    // 60% one space, 10% nothing, so pieces run together, 10% 2 to 5 spaces, 20% one white-space
    // unit.
    const int kind = dice.Below(100);
    if (kind < 60) return L" ";
    if (kind < 70) return L"";
    if (kind < 80) return std::wstring(static_cast<size_t>(dice.Between(2, 5)), L' ');
    return std::wstring(1, dice.Pick(WhiteSpaceUnits));
}

std::wstring Quoted(Dice& dice, const std::wstring& piece) {
    // 90% unchanged. Of the rest, 70% wrapped in quotes, 30% one stray quote at any position,
    // either end included; this also works on an empty piece.
    if (!dice.Chance(10)) return piece;
    if (dice.Chance(70)) return L"\"" + piece + L"\"";
    std::wstring text = piece;
    text.insert(static_cast<size_t>(dice.Below(static_cast<int>(text.size()) + 1)), L"\"");
    return text;
}

// Arguments beyond the tokenizer's buffer, or close to its edge.
std::wstring LongArguments(Dice& dice, const SoundFiles& files, bool tidy) {
    std::wstring text;
    // 80% of lengths are 7800 to 8800, the rest 8800 to 20000.
    const auto length = static_cast<size_t>(dice.Chance(80) ? dice.Between(7800, 8800) : dice.Between(8800, 20000));
    // 30% one /C or /K value of length 'a' characters plus ".wav".
    if (dice.Chance(30)) return ValueOption(dice, dice.Chance(50) ? L"C" : L"K", std::wstring(length, L'a') + L".wav");
    if (dice.Chance(25)) {
        // More than the tokenizer's 1024 arguments.
        static const std::vector<std::wstring> shortPieces = {L"/D", L"/S", L"/s!", L"x", L"/K:F5", L"\"\"", L"/?"};
        const std::wstring& piece = dice.Pick(shortPieces);
        while (text.size() < length) text += piece + L" ";
        if (dice.Chance(50)) text += dice.Pick(shortPieces);
        return text;
    }
    while (text.size() < length) text += Quoted(dice, Piece(dice, files, tidy)) + Separator(dice);
    return text;
}

}  // namespace

// Builds the command-line text and, alongside it, the unquoted arguments that text should split
// into.
PlannedArguments RandomPlannedArguments(Dice& dice, const SoundFiles& files) {
    static const std::vector<wchar_t> separators = {L' ', L' ', L' ', L'\t', L'\n', L'\r', L'\v', L'\f', 0x00A0};
    PlannedArguments planned;
    const int count = dice.Between(1, 5);
    for (int i = 0; i < count; ++i) {
        const int kind = dice.Below(100);
        std::wstring argument;
        if (kind < 30) {
            // Mostly a cell of a hotkey, sometimes a typing key or an invalid one.
            const reference::KeyTable& tables = AnyTables(dice);
            size_t row = 0;
            size_t column = 0;
            // Redraws while the cell is not positive, each time with an 85% chance, so
            // non-positive cells still occur now and then.
            do {
                row = static_cast<size_t>(dice.Below(static_cast<int>(tables.names.size())));
                column = static_cast<size_t>(dice.Below(static_cast<int>(tables.cells[row].size())));
            } while (tables.cells[row][column] <= 0 && dice.Chance(85));
            argument = ValueOption(dice, L"K", SpellCell(dice, tables, row, column));
        } else if (kind < 70) {
            argument = ValueOption(dice, kind < 50 ? L"C" : L"E", GoodSoundValue(dice, files));
        } else if (kind < 77) {
            argument = OptionLetters(dice, L"D");
        } else if (kind < 84) {
            argument = OptionLetters(dice, L"R");
        } else if (kind < 94) {
            argument = OptionLetters(dice, L"S");
        } else {
            argument = OptionLetters(dice, L"S!");
        }
        // White space and a '/' after the first character split an argument
        // unless it is quoted.
        const bool mustQuote = argument.find_first_of(L" \t\n\r\v\f\xA0", 0) != std::wstring::npos ||
                               argument.find(L'/', 1) != std::wstring::npos;
        // Between arguments goes one separator unit, repeated one to three times; the first
        // argument has none before it.
        if (i > 0) planned.text += std::wstring(static_cast<size_t>(dice.Between(1, 3)), dice.Pick(separators));
        // The text gets quotes when needed or 15% of the time anyway; the recorded argument never
        // includes them.
        planned.text += (mustQuote || dice.Chance(15)) ? L"\"" + argument + L"\"" : argument;
        planned.arguments.push_back(argument);
    }
    return planned;
}

std::wstring RandomArguments(Dice& dice, const SoundFiles& files, bool tidy) {
    // 5% long arguments, then 4% raw text of 0 to 40 units. Of the rest, 8% have no pieces, so the
    // text is empty unless added to below.
    if (dice.Chance(5)) return LongArguments(dice, files, tidy);
    std::wstring text;
    if (dice.Chance(4)) return RandomText(dice, static_cast<size_t>(dice.Between(0, 40)));
    const int pieces = dice.Chance(8) ? 0 : dice.Between(1, 5);
    for (int i = 0; i < pieces; ++i) {
        if (i > 0) text += Separator(dice);
        text += Quoted(dice, Piece(dice, files, tidy));
    }
    // When tidy, half the time " /S" (70%) or " /S!" is appended, even to empty text.
    if (tidy && dice.Chance(50)) text += dice.Chance(70) ? L" /S" : L" /S!";
    // When untidy, 10% of texts get one Mutated change.
    if (!tidy && dice.Chance(10)) text = Mutated(dice, text);
    // 10% get one to three leading spaces.
    if (dice.Chance(10)) text = std::wstring(static_cast<size_t>(dice.Between(1, 3)), L' ') + text;
    return text;
}
