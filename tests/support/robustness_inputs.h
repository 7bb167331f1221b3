// Random inputs for the robustness run: keystrokes as a host reports them,
// clavonet argument texts built from the option vocabulary and mutated,
// command-line texts and key names of every kind. Everything comes from one
// seeded engine, so a seed and a step number replay a run exactly.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

class Dice {
public:
    explicit Dice(uint64_t seed) : engine_(seed) {}
    // 0 to n - 1.
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(engine_); }
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }
    bool Chance(int percent) { return Below(100) < percent; }
    int32_t AnyInt32() { return std::uniform_int_distribution<int32_t>(INT32_MIN, INT32_MAX)(engine_); }
    template <typename T> const T& Pick(const std::vector<T>& items) {
        return items[static_cast<size_t>(Below(static_cast<int>(items.size())))];
    }

private:
    std::mt19937_64 engine_;
};

// The files a sound argument may name, in a folder of the run's own.
struct SoundFiles {
    std::wstring folder;             // with a trailing backslash; the current folder during the run
    std::vector<std::wstring> wavs;  // true names of the real .wav files
    std::vector<std::wstring> good;  // ways of naming a real .wav file, unquoted
    std::vector<std::wstring> bad;   // names that resolve to no usable .wav file
};

// Modifier keys held while a key is reported: Shift 1, Ctrl 2, Alt 4.
struct Keystroke {
    int32_t code = 0;
    int held = 0;
    bool hasName = false;  // false: a null key-name pointer
    std::wstring name;
    std::wstring line;
};

// hotkey: the hotkey in force, so that a good share of keystrokes hits it.
Keystroke RandomKeystroke(Dice& dice, int32_t hotkey, bool current);

// A command line as a user might leave it in the editor: mostly short,
// sometimes thousands of characters, any UTF-16 unit but NUL.
std::wstring RandomLine(Dice& dice);

// A clavonet argument text. Tidy texts use valid values only, so that most
// of them change and save the settings.
std::wstring RandomArguments(Dice& dice, const SoundFiles& files, bool tidy);

// A clavonet argument text made only of the options /K: /C: /E: /D /R /S
// /S! with values from the tables and the run's files, each written so that
// it reaches the command as one argument: arguments holds them as the
// command must see them, in order.
struct PlannedArguments {
    std::wstring text;
    std::vector<std::wstring> arguments;
};
PlannedArguments RandomPlannedArguments(Dice& dice, const SoundFiles& files);

// Random UTF-16 text of the given length, without NUL: ASCII, white space
// of every kind, Latin-1, other planes as surrogate pairs, lone surrogates.
std::wstring RandomText(Dice& dice, size_t length);
