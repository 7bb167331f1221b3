// Sounds: how each code is played, the sound table's names and the files a
// user may give for a sound, and the built-in sound that clavonet.dll carries.
#include "sounds/sounds.h"
#include "plugin/plugin.h"
#include "reference/sounds.h"
#include "reference/wave.h"
#include "sounds/built_in_sound.h"
#include "sounds/sound_table.h"
#include "tests/support/ascii_case.h"
#include "tests/support/expected_texts.h"
#include "tests/support/loaded_plugin.h"
#include "tests/support/page_end.h"
#include "tests/support/plugin_output.h"
#include "tests/support/utf16.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The prefix of every error message outside a batch file.
const std::wstring Prefix = ErrorPrefix();

// ---- Playback -------------------------------------------------------------

// One call of PlaySoundW as the plug-in made it.
struct PlayCall {
    const wchar_t* sound;  // a text pointer, or an id in the name's place
    HMODULE module;
    DWORD flags;
};
// Log of every PlaySoundW call the hooked plug-in makes, in call order; SetUp clears it and the
// tests clear it again before each case so that earlier calls are not counted.
std::vector<PlayCall> PlayCalls;

// Takes PlaySoundW's place through the import hook: it keeps the three arguments exactly as passed
// and reports success, so the plug-in never sees a platform failure here.
BOOL WINAPI RecordPlaySound(LPCWSTR sound, HMODULE module, DWORD flags) {
    PlayCalls.push_back({sound, module, flags});
    return TRUE;
}

// Turns a numeric resource or alias id into the pointer form that PlaySoundW takes in the name's
// place, so expected ids compare with recorded pointers by plain pointer equality.
const wchar_t* Id(ULONG_PTR id) {
    return reinterpret_cast<const wchar_t*>(id);
}

// Each test gets PlaySoundW redirected to RecordPlaySound and PluginModule pointed at the shipped
// DLL. Because hook_ is a member, the redirection exists for the fixture object's whole life,
// before SetUp and after TearDown.
class PlaybackTest : public HostFixture {
protected:
    // The base set-up runs first, then the log is emptied and the real PluginModule is saved so
    // TearDown can put it back.
    void SetUp() override {
        HostFixture::SetUp();
        PlayCalls.clear();
        savedModule_ = PluginModule;
        // The shipped DLL's handle stands for "the plug-in's own module":
        // any other handle passed for the built-in sound is a fault.
        PluginModule = Shipped().module;
    }
    // Undoes SetUp in reverse order: the plug-in's module handle is restored before the base
    // fixture tears down.
    void TearDown() override {
        PluginModule = savedModule_;
        HostFixture::TearDown();
    }

    // original() is null when the test program has no PlaySoundW import to patch; the tests assert
    // on that before relying on the log.
    const ImportHook& Hook() const { return hook_; }

private:
    // Patches the main executable's import of winmm.dll's PlaySoundW, since
    // GetModuleHandleW(nullptr) names the running program rather than any DLL.
    ImportHook hook_{GetModuleHandleW(nullptr), "winmm.dll", "PlaySoundW", reinterpret_cast<void*>(&RecordPlaySound)};
    HMODULE savedModule_ = nullptr;
};

// Each row gives a code and an optional file name and expects no call at all, one host honk, or
// exactly one PlaySoundW call with these arguments. The file name only matters for code 30: every
// other code ignores it, and 30 without a name falls back to the default alias, as do all unlisted
// codes, including negatives and the int extremes.
TEST_F(PlaybackTest, EachCodeMakesItsOneCall) {
    // Without the import the hook records nothing, and every Play row would fail for a reason
    // unrelated to the plug-in.
    ASSERT_NE(nullptr, Hook().original()) << "the test program does not import PlaySoundW";
    ASSERT_NE(nullptr, Shipped().module);

    enum Kind { Nothing, Honk, Play };
    constexpr DWORD Resource = 0x00040005;  // SND_RESOURCE | SND_ASYNC
    constexpr DWORD Alias = 0x00110001;     // SND_ALIAS_ID | SND_ASYNC
    constexpr DWORD File = 0x00020001;      // SND_FILENAME | SND_ASYNC
    // The alias id expected for every code that has no sound of its own.
    constexpr ULONG_PTR SystemDefault = 0x4453;
    // The module that code 1 must name, which SetUp installed as PluginModule; any other handle
    // would mean the resource is looked up in the wrong module.
    const HMODULE own = Shipped().module;
    const wchar_t* const ding = L"C:\\Sounds\\ding.wav";
    // An empty name is still a name: row {30, empty} expects this very pointer to be passed with
    // the file flag, not a fallback to the default alias.
    const wchar_t* const empty = L"";

    struct Case {
        SoundCode code;
        const wchar_t* fileName;
        Kind kind;
        const wchar_t* sound;
        HMODULE module;
        DWORD flags;
    };
    // clang-format off
    const Case cases[] = {
        {0,       nullptr, Nothing, nullptr,           nullptr, 0},
        {0,       ding,    Nothing, nullptr,           nullptr, 0},
        {1,       nullptr, Play,    Id(101),           own,     Resource},
        {1,       ding,    Play,    Id(101),           own,     Resource},
        {2,       nullptr, Play,    Id(SystemDefault), nullptr, Alias},
        {5,       ding,    Play,    Id(SystemDefault), nullptr, Alias},
        {9,       nullptr, Play,    Id(SystemDefault), nullptr, Alias},
        {10,      nullptr, Play,    Id(0x2A53),        nullptr, Alias},
        {11,      nullptr, Play,    Id(0x3F53),        nullptr, Alias},
        {12,      nullptr, Play,    Id(0x4853),        nullptr, Alias},
        {13,      nullptr, Play,    Id(0x4553),        nullptr, Alias},
        {14,      nullptr, Play,    Id(0x5353),        nullptr, Alias},
        {15,      nullptr, Play,    Id(0x5753),        nullptr, Alias},
        {16,      ding,    Play,    Id(0x2153),        nullptr, Alias},
        {17,      nullptr, Play,    Id(SystemDefault), nullptr, Alias},
        {17,      ding,    Play,    Id(SystemDefault), nullptr, Alias},
        {18,      nullptr, Play,    Id(SystemDefault), nullptr, Alias},
        {28,      nullptr, Play,    Id(SystemDefault), nullptr, Alias},
        {29,      nullptr, Honk,    nullptr,           nullptr, 0},
        {29,      ding,    Honk,    nullptr,           nullptr, 0},
        {30,      ding,    Play,    ding,              nullptr, File},
        {30,      empty,   Play,    empty,             nullptr, File},
        {30,      nullptr, Play,    Id(SystemDefault), nullptr, Alias},
        {31,      ding,    Play,    Id(SystemDefault), nullptr, Alias},
        {-1,      nullptr, Play,    Id(SystemDefault), nullptr, Alias},
        {INT_MAX, nullptr, Play,    Id(SystemDefault), nullptr, Alias},
        {INT_MIN, ding,    Play,    Id(SystemDefault), nullptr, Alias},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Labels any failure inside the loop with the case's code, so a broken row can be told
        // apart from the others.
        SCOPED_TRACE(testing::Message() << "code " << c.code << (c.fileName ? " with a file name" : ""));
        PlayCalls.clear();
        // The honk count is cumulative across cases, so only the difference made by this one call
        // is compared.
        const int honksBefore = StandinHonkCount();

        // PlaySoundCode reports 0 for every row, whether it honked, played, or did nothing.
        EXPECT_EQ(0, PlaySoundCode(c.code, c.fileName));

        // Only Honk rows may raise the host's count, and then by exactly one.
        EXPECT_EQ(c.kind == Honk ? 1 : 0, StandinHonkCount() - honksBefore);
        // Nothing and Honk rows must leave PlaySoundW untouched.
        if (c.kind != Play) {
            EXPECT_EQ(0u, PlayCalls.size());
            continue;
        }
        ASSERT_EQ(1u, PlayCalls.size());
        // A file's name is handed on as the caller's own pointer, unchanged.
        EXPECT_EQ(c.sound, PlayCalls[0].sound);
        // Only code 1 passes a module; alias and file calls pass null.
        EXPECT_EQ(c.module, PlayCalls[0].module);
        // The flags are printed in hex so a mismatch shows which SND_ bits differ.
        EXPECT_EQ(c.flags, PlayCalls[0].flags) << std::hex << PlayCalls[0].flags;
    }
    // Playing never writes to either stream, not even for out-of-range codes.
    EXPECT_TEXT_EQ(L"", Both());
}

// Records the call like the normal hook, then fails the way a missing file would, with a
// last-error code set, so the test can show that the plug-in neither reports nor retries.
BOOL WINAPI FailPlaySound(LPCWSTR sound, HMODULE module, DWORD flags) {
    RecordPlaySound(sound, module, flags);
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
}

// While this local hook is installed, every PlaySoundW call fails; the built-in, system, default
// and file paths must still each return 0 and print nothing.
TEST_F(PlaybackTest, APlatformFailureIsNotLookedAt) {
    ImportHook failing(GetModuleHandleW(nullptr), "winmm.dll", "PlaySoundW", reinterpret_cast<void*>(&FailPlaySound));
    for (const SoundCode code : {1, 10, 17, 30}) EXPECT_EQ(0, PlaySoundCode(code, L"C:\\gone.wav")) << code;
    // One recorded call per code shows that no path retried after the failure.
    EXPECT_EQ(4u, PlayCalls.size());
    EXPECT_TEXT_EQ(L"", Both());
}

// ---- What ShutdownPlugin stops ------------------------------------------

// The clock that the playback code reads while hooked.
ULONGLONG FakeTicks = 0;
// Stands in for GetTickCount64 while hooked, so the playback code sees exactly the tick the test
// set.
ULONGLONG WINAPI FakeTickCount64() {
    return FakeTicks;
}

// StopSounds makes the call that stops every sound of the process only
// while the built-in sound may still play, which the clock and the WAVE
// header's one second decide.
TEST_F(PlaybackTest, OnlyTheBuiltInSoundIsStoppedAndOnlyWhileItMayPlay) {
    // Hooks the test program's own import of GetTickCount64, the same import-table patching used
    // for PlaySoundW.
    const ImportHook clock(GetModuleHandleW(nullptr), "kernel32.dll", "GetTickCount64",
                           reinterpret_cast<void*>(&FakeTickCount64));
    ASSERT_NE(nullptr, clock.original());
    // The window in which a stop is still sent is half-open: a stop at 5000 + MayPlayFor - 1 still
    // sends one, and a stop at 5000 + MayPlayFor sends none.
    constexpr ULONGLONG MayPlayFor = 1000 + BuiltInSoundMarginMs;  // the shipped sound lasts one second
    const wchar_t* const ding = L"C:\\Sounds\\ding.wav";
    struct Case {
        const char* what;
        std::vector<SoundCode> sounds;  // played at tick 5000, in order
        ULONGLONG stopAt;
        bool stops;
    };
    // A later PlaySoundW call (a system sound or a file) ends the built-in sound's claim. Codes 0
    // and 29 make no PlaySoundW call, so after them the built-in sound may still be playing. A
    // built-in sound played after a system sound is what gets stopped.
    const Case cases[] = {
        {"the built-in sound, at once", {1}, 5000, true},
        {"the built-in sound, at the end of its margin", {1}, 5000 + MayPlayFor - 1, true},
        {"the built-in sound, after its margin", {1}, 5000 + MayPlayFor, false},
        {"the built-in sound, long after", {1}, 5000 + 3600000, false},
        {"a system sound", {10}, 5000, false},
        {"the default sound", {17}, 5000, false},
        {"a file", {30}, 5000, false},
        {"the built-in sound cut off by a system sound", {1, 12}, 5000, false},
        {"the built-in sound cut off by a file", {1, 30}, 5000, false},
        {"a system sound, then the built-in sound", {12, 1}, 5000, true},
        {"the built-in sound, then none", {1, 0}, 5000, true},
        {"the built-in sound, then the host's beep", {1, 29}, 5000, true},
        {"nothing", {}, 5000, false},
    };
    // Every case starts and ends the same way, so the order of the rows does not matter.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This call's own stop, if any, is made before the log is cleared, so it is not counted
        // against this case.
        StopSounds();  // whatever an earlier case left
        FakeTicks = 5000;
        // Every sound of the case is played at the same tick, 5000; a file name is passed each
        // time but only matters for code 30.
        for (const SoundCode code : c.sounds) PlaySoundCode(code, ding);
        FakeTicks = c.stopAt;
        PlayCalls.clear();
        // The call under test, made at the case's stop tick.
        StopSounds();
        if (!c.stops) {
            EXPECT_EQ(0u, PlayCalls.size());
            continue;
        }
        // A stop is exactly one PlaySoundW(nullptr, nullptr, 0), which stops any sound the process
        // is playing.
        ASSERT_EQ(1u, PlayCalls.size());
        EXPECT_EQ(nullptr, PlayCalls[0].sound);
        EXPECT_EQ(nullptr, PlayCalls[0].module);
        EXPECT_EQ(0u, PlayCalls[0].flags);
        // Stopped once is stopped: a second call stops nothing more.
        PlayCalls.clear();
        // StopSounds forgets the built-in sound once it has stopped it, so repeating the call at
        // the same tick sends nothing.
        StopSounds();
        EXPECT_EQ(0u, PlayCalls.size());
    }
}

// ---- The length of a WAVE file ----------------------------------------------

using Bytes = std::vector<unsigned char>;

// value in little-endian order, in bytes bytes.
void AppendLittle(Bytes& out, uint32_t value, int bytes) {
    // Writes the low-order bytes, least significant first: value 0x11223344 with bytes 2 appends
    // 0x44, 0x33. Callers pass 2 or 4, since shifting a 32-bit value by 32 or more is undefined in
    // C++.
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// Copies the characters without the terminator, so a four-character tag adds exactly four bytes.
void AppendText(Bytes& out, const char* text) {
    for (; *text; ++text) out.push_back(static_cast<unsigned char>(*text));
}

// A RIFF file of the form given, from its chunks, each a tag and a body.
Bytes Riff(const std::vector<std::pair<const char*, Bytes>>& chunks, const char* form = "WAVE") {
    // The RIFF size field is left at zero. Since the cases still expect lengths to be read, the
    // reader is required to ignore it.
    Bytes file;
    AppendText(file, "RIFF");
    AppendLittle(file, 0, 4);
    AppendText(file, form);
    // Each chunk is a tag, a 32-bit body size, and the body.
    for (const auto& [tag, body] : chunks) {
        AppendText(file, tag);
        AppendLittle(file, static_cast<uint32_t>(body.size()), 4);
        for (const unsigned char byte : body) file.push_back(byte);
        // Odd bodies get a pad byte that the size does not count: {1, 2, 3} is declared as 3 bytes
        // and takes 4, which tests that the reader skips the pad.
        if (body.size() % 2) file.push_back(0);
    }
    return file;
}

// A PCM "fmt " body: the rate and the block's size decide the length.
Bytes Format(uint32_t rate, uint32_t blockAlign) {
    // Gives a 16-byte body, the plain PCM layout with no extension field.
    Bytes body;
    AppendLittle(body, 1, 2);  // PCM
    AppendLittle(body, 1, 2);  // channels
    AppendLittle(body, rate, 4);
    // The byte rate is rate times block size, so Format(22050, 2) declares 44100 bytes per second.
    AppendLittle(body, rate * blockAlign, 4);
    AppendLittle(body, blockAlign, 2);
    // Bits per sample is 8 bits per block byte, because the format is single-channel.
    AppendLittle(body, blockAlign * 8, 2);
    return body;
}

// Length is the data size over the byte rate, in milliseconds, rounded up. For the
// 44100-byte-per-second format, 44100 bytes gives 1000 and 3 bytes gives 1, from 0.068 rounded up.
// A data size of 0xFFFFFFFF gives 97391548.6, rounded up to 97391549, even with no bytes behind
// it. At one byte per second the result passes 32 bits and is held at UINT32_MAX.
TEST(WaveLength, TheHeaderGivesTheDataChunksPlayingTime) {
    const Bytes second(44100, 0);
    const Bytes silence(3, 0);
    const auto format = Format(22050, 2);
    // A file ending in a "data" chunk that declares 0xFFFFFFFF bytes.
    auto endless = [](Bytes file) {
        AppendText(file, "data");
        AppendLittle(file, 0xFFFFFFFF, 4);
        return file;
    };
    // An 18-byte fmt body, the PCM fields plus a 2-byte extra field, which the reader must accept
    // by its declared size.
    Bytes longFormat = format;
    AppendLittle(longFormat, 0, 2);
    // Drops the last bytes of a file: cutting the fmt body by 2 leaves a 14-byte chunk that
    // declares 14, while cutting the whole file leaves a chunk that declares 16 with only 14
    // present.
    auto cut = [](Bytes file, size_t bytes) {
        file.resize(file.size() - bytes);
        return file;
    };
    struct Case {
        const char* what;
        Bytes file;
        bool read;
        uint32_t milliseconds;
    };
    // Riff({}) is the 12-byte header alone, so cutting one byte gives 11 bytes, too few for any
    // header.
    const Case cases[] = {
        {"a second", Riff({{"fmt ", format}, {"data", second}}), true, 1000},
        {"rounded up", Riff({{"fmt ", format}, {"data", silence}}), true, 1},
        {"no samples", Riff({{"fmt ", format}, {"data", {}}}), true, 0},
        {"data before fmt", Riff({{"data", second}, {"fmt ", format}}), true, 1000},
        {"other chunks first, one of odd size", Riff({{"junk", {1, 2, 3}}, {"fmt ", format}, {"data", second}}), true,
         1000},
        {"a longer fmt chunk", Riff({{"fmt ", longFormat}, {"data", second}}), true, 1000},
        {"data declared past the end", endless(Riff({{"fmt ", format}})), true, 97391549},
        {"the longest length", endless(Riff({{"fmt ", Format(1, 1)}})), true, UINT32_MAX},
        {"no data", Riff({{"fmt ", format}}), false, 0},
        {"no fmt", Riff({{"data", second}}), false, 0},
        {"fmt too short", Riff({{"fmt ", cut(format, 2)}}), false, 0},
        {"fmt cut by the end", cut(Riff({{"fmt ", format}}), 2), false, 0},
        {"rate 0", Riff({{"fmt ", Format(0, 2)}, {"data", second}}), false, 0},
        {"block size 0", Riff({{"fmt ", Format(22050, 0)}, {"data", second}}), false, 0},
        {"not WAVE", Riff({{"fmt ", format}, {"data", second}}, "AVI "), false, 0},
        {"too short for a header", cut(Riff({}), 1), false, 0},
        {"empty", {}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A sentinel that no case's length equals, so a failed read is seen to leave the output
        // untouched.
        uint32_t milliseconds = 12345;
        EXPECT_EQ(c.read, ReadWaveLength(c.file.data(), c.file.size(), milliseconds));
        EXPECT_EQ(c.read ? c.milliseconds : 12345u, milliseconds);
    }
    uint32_t untouched = 7;
    // Null data is refused even when a nonzero size is given, and the output is not written.
    EXPECT_FALSE(ReadWaveLength(nullptr, 100, untouched));
    EXPECT_EQ(7u, untouched);
}

// The files the reference builds at every header field's edge, each whole
// and cut at every length, at the end of readable memory: the reader finds
// the reference's length, or none, and reads nothing past a file's end.
TEST(WaveLength, AgreesWithTheReferenceAtEveryEdgeOfTheHeader) {
    // PageEnd places bytes so they end where readable memory ends; a reader that looks one byte
    // past a file's end crashes the test rather than passing by chance.
    PageEnd memory;
    ASSERT_TRUE(memory.guarded());
    int disagreements = 0;
    long checked = 0;
    // Every prefix of each reference file is tried, from empty to whole. After ten disagreements
    // the inner loop stops, so a broken reader does not flood the log.
    for (const std::string& file : reference::WaveEdgeFiles()) {
        for (size_t size = 0; size <= file.size() && disagreements < 10; ++size) {
            const std::string cut = file.substr(0, size);
            // The reference's answer for the same prefix: whether a length is known, and which
            // one.
            const reference::WaveLength expected = reference::ReadWaveLength(cut);
            uint32_t milliseconds = 12345;
            // Copies the prefix to the end of readable memory; the plug-in reads that copy, not
            // the string's own buffer.
            const auto* const placed = static_cast<const unsigned char*>(memory.Place(cut.data(), cut.size()));
            const bool read = ReadWaveLength(placed, cut.size(), milliseconds);
            ++checked;
            // Agreement means the same verdict, and either the same milliseconds or the untouched
            // sentinel when there is no length.
            if (read == expected.known && milliseconds == (read ? expected.milliseconds : 12345u)) continue;
            ++disagreements;
            std::string bytes;
            // The bytes are dumped in decimal so a failing prefix can be rebuilt from the message.
            for (const char c : cut) bytes += std::to_string(static_cast<unsigned char>(c)) + " ";
            ADD_FAILURE() << "the reference reads " << (expected.known ? std::to_string(expected.milliseconds) : "none")
                          << ", the plug-in " << (read ? std::to_string(milliseconds) : "none") << " (" << milliseconds
                          << " left), in the " << cut.size() << " bytes " << bytes;
        }
    }
    // A floor on the number of prefixes checked, so the test cannot pass by running over far fewer
    // files than the reference builds.
    EXPECT_GT(checked, 200000);
}

// ---- Names --------------------------------------------------------------

std::wstring AlternatingCase(std::wstring text) {
    for (size_t i = 0; i < text.size(); ++i) {
        text[i] = (i % 2 ? AsciiUpper(text.substr(i, 1)) : AsciiLower(text.substr(i, 1)))[0];
    }
    return text;
}

// The table holds the seventeen names a user may give, each beside its
// code, and no other; a row's first name is the one a report shows.
TEST(SoundTable, HoldsTheSeventeenNamesWithTheirCodes) {
    // A name whose first character is zero marks an unused slot in a row and is skipped. Every
    // other name is paired with its row's code.
    std::vector<std::pair<std::wstring, SoundCode>> held;
    std::vector<std::pair<std::wstring, SoundCode>> expected;
    for (const SoundRow& row : SoundTable) {
        for (const auto& name : row.names) {
            if (name[0]) held.emplace_back(name, row.code);
        }
    }
    for (const reference::SoundNameRow& sound : reference::SoundNames) {
        expected.emplace_back(Wide(sound.name), sound.code);
    }
    // Both lists are sorted so that the table's order does not matter. Duplicates are kept, so a
    // name listed twice, or under two codes, fails the comparison.
    std::sort(held.begin(), held.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, held);
}

// Every code from -3 to 33, and the int extremes, gives its row's first name or null. Code 30, the
// file code, and codes such as 2 to 9 that play the default sound have no name.
TEST(SoundTable, ACodeIsShownByItsFirstName) {
    struct Case {
        SoundCode code;
        const wchar_t* name;  // null: the code has no name
    };
    // clang-format off
    const Case named[] = {
        {0,  L"None"},        {1,  L"Success"}, {10, L"Asterisk"}, {11, L"Question"},
        {12, L"Hand"},        {13, L"Exit"},    {14, L"Start"},    {15, L"Welcome"},
        {16, L"Exclamation"}, {17, L"Default"}, {29, L"Error"},
    };
    // clang-format on
    for (SoundCode code = -3; code <= 33; ++code) {
        const wchar_t* expected = nullptr;
        for (const Case& c : named) {
            // A code missing from named must have no name at all.
            if (c.code == code) expected = c.name;
        }
        const wchar_t* name = SoundName(code);
        if (!expected) {
            // Visible renders the unexpected name readably in the failure message.
            EXPECT_EQ(nullptr, name) << "code " << code << " is " << (name ? Visible(name) : "");
        } else {
            ASSERT_NE(nullptr, name) << "code " << code;
            EXPECT_TEXT_EQ(expected, name) << "code " << code;
        }
    }
    EXPECT_EQ(nullptr, SoundName(INT_MAX));
    EXPECT_EQ(nullptr, SoundName(INT_MIN));
}

// Runs ParseSoundArgument on writable copies of a text and of a file-name
// buffer that holds leftovers, with a guard behind the buffer.
class SoundArgumentTest : public HostFixture {
protected:
    // The number of characters checked past the file-name buffer's TextCapacity to catch an
    // overrun.
    static constexpr int Guard = 16;

    struct Parsed {
        SoundCode code;
        std::wstring text;      // the text buffer afterwards
        std::wstring fileName;  // the file-name buffer afterwards
    };

    // The text is copied into a null-terminated writable vector because the parser may change it
    // in place, as the upper-casing checks show. The file-name buffer starts full of '#'
    // leftovers. The cast gives the array-reference type ParseSoundArgument takes.
    Parsed Parse(const std::wstring& text) {
        ClearOutput();
        std::vector<wchar_t> writable(text.begin(), text.end());
        writable.push_back(0);
        std::vector<wchar_t> fileName(TextCapacity + Guard, L'#');
        // A terminator at the last in-bounds slot means reading the buffer back always stops
        // inside it. An expected empty file name then proves the parser itself wrote a terminator
        // at the start.
        fileName[TextCapacity - 1] = 0;
        const SoundCode code =
            ParseSoundArgument(writable.data(), *reinterpret_cast<wchar_t(*)[TextCapacity]>(fileName.data()));
        // The guard characters beyond TextCapacity must still be '#' whatever the text was.
        for (size_t i = TextCapacity; i < TextCapacity + Guard; ++i) {
            EXPECT_EQ(L'#', fileName[i]) << "written past the file name's 1024 characters";
        }
        // Both buffers are read back up to their first terminator.
        return {code, writable.data(), fileName.data()};
    }

    // The call was refused with exactly this message on standard error.
    void ExpectRefused(const std::wstring& text, const std::wstring& message) {
        SCOPED_TRACE(Visible(text));
        const Parsed parsed = Parse(text);
        // A refusal is code -1 with an emptied file-name buffer and exactly one message, after the
        // prefix, on standard error only.
        EXPECT_EQ(-1, parsed.code);
        EXPECT_TEXT_EQ(L"", parsed.fileName);
        EXPECT_TEXT_EQ(Prefix + message, Err());
        EXPECT_TEXT_EQ(L"", Out());
    }

    // The call was refused, quoting the user's text upper-cased, and the
    // upper-casing happened in the text itself.
    void ExpectRefusedQuotingText(const std::wstring& text, const std::wstring& lead) {
        SCOPED_TRACE(Visible(text));
        const Parsed parsed = Parse(text);
        EXPECT_EQ(-1, parsed.code);
        EXPECT_TEXT_EQ(L"", parsed.fileName);
        // The quoted text is the user's text upper-cased and wrapped in quotes, then CRLF, and the
        // text buffer itself must hold that upper-cased form afterwards.
        EXPECT_TEXT_EQ(Prefix + lead + L"\"" + AsciiUpper(text) + L"\"\r\n", Err());
        EXPECT_TEXT_EQ(L"", Out());
        EXPECT_TEXT_EQ(AsciiUpper(text), parsed.text);
    }

    void ExpectAccepted(const std::wstring& text, SoundCode code, const std::wstring& fileName = L"") {
        SCOPED_TRACE(Visible(text));
        const Parsed parsed = Parse(text);
        // Acceptance is the code, the expected file name, or empty for named sounds, and nothing
        // on either stream.
        EXPECT_EQ(code, parsed.code);
        EXPECT_TEXT_EQ(fileName, parsed.fileName);
        EXPECT_TEXT_EQ(L"", Both());
    }
};

// Each message lead is followed by the quoted text or true name; only TooLong has a space before
// its colon.
const std::wstring UnknownSound = L"Unknown sound: ";
const std::wstring Wildcards = L"Wildcards not allowed: ";
const std::wstring InvalidFilename = L"Invalid filename: ";
const std::wstring FileNotFound = L"File not found: ";
const std::wstring TooLong = L"Filename too long (1023 characters max) : ";
const std::wstring OnlyWav = L"Only .WAV files are supported: ";

// Quoted(OnlyWav, L"C:\\a.mp3") gives Only .WAV files are supported: "C:\a.mp3" followed by CRLF.
std::wstring Quoted(const std::wstring& lead, const std::wstring& text) {
    return lead + L"\"" + text + L"\"\r\n";
}

// Each reference name is tried as listed, lowered, raised, and in alternating case, and must give
// its code every time.
TEST_F(SoundArgumentTest, EveryNameInAnyCaseGivesItsCode) {
    for (const reference::SoundNameRow& sound : reference::SoundNames) {
        const std::wstring name = Wide(sound.name);
        for (const std::wstring& typed : {name, AsciiLower(name), AsciiUpper(name), AlternatingCase(name)}) {
            ExpectAccepted(typed, sound.code);
        }
    }
    ExpectAccepted(L"sUcCeSs", 1);
    ExpectAccepted(L"none", 0);
}

// Empty text gets its own unquoted message. A text without a dot is only ever a name, so wildcards
// or odd characters there are an unknown sound. With a dot, wildcards are refused first and then
// characters that cannot be in a file name. Format-like texts are quoted as typed, upper-cased.
TEST_F(SoundArgumentTest, WhatIsNoNameIsRefused) {
    ExpectRefused(L"", L"Missing sound name or filename\r\n");
    struct Case {
        const wchar_t* text;
        const std::wstring& lead;
    };
    // clang-format off
    const Case cases[] = {
        {L"beep", UnknownSound},
        {L"Succ", UnknownSound},           // no abbreviations
        {L"succ", UnknownSound},
        {L"Exclamatio", UnknownSound},
        {L"Success ", UnknownSound},       // no trimming
        {L" none", UnknownSound},
        {L"**", UnknownSound},
        {L"*?", UnknownSound},
        {L"ding*", UnknownSound},          // a wildcard, but no dot: no file name
        {L"C:\\Sounds\\ding", UnknownSound},
        {L"\u017Fuccess", UnknownSound},   // long s is no ASCII letter
        {L"s\u00FCccess", UnknownSound},   // nor is u with diaeresis: kept as typed
        {L"100%s%n", UnknownSound},        // a user's text is never a format
        {L"*.wav", Wildcards},
        {L"ding?.wav", Wildcards},
        {L"c:\\sounds\\*\\ding.wav", Wildcards},
        {L"a.b*", Wildcards},
        {L"ding<1>.wav", InvalidFilename},
        {L"a|b.wav", InvalidFilename},
        {L"\"quoted\".wav", InvalidFilename},
        {L"<%s%d>.wav", InvalidFilename},
    };
    // clang-format on
    for (const Case& c : cases) ExpectRefusedQuotingText(c.text, c.lead);
}

// In a batch file the prefix names the file and the line in brackets, followed by two spaces,
// before the usual message.
TEST_F(SoundArgumentTest, MessagesFollowTheBatchPrefix) {
    EnterBatchFile(L"C:\\scripts\\sounds.btm", L"7");
    Parse(L"beep");
    EXPECT_TEXT_EQ(L"Clavonet plugin: C:\\scripts\\sounds.btm [7]  Unknown sound: \"BEEP\"\r\n", Err());
    EXPECT_TEXT_EQ(L"", Out());
}

// A null text gets -1 with no message, and the file-name buffer keeps what it held.
TEST_F(SoundArgumentTest, ANullTextIsRefusedSilently) {
    wchar_t fileName[TextCapacity] = L"kept";
    EXPECT_EQ(-1, ParseSoundArgument(nullptr, fileName));
    EXPECT_TEXT_EQ(L"kept", fileName);
    EXPECT_TEXT_EQ(L"", Both());
}

// ---- Files, with the host resolving real files ----------------------------

std::wstring TrueFolder(const std::wstring& folder) {
    // Expands short path components, such as an 8.3 temporary folder, so expected paths match the
    // long true names the host returns; the folder is returned unchanged when the call returns 0.
    std::vector<wchar_t> buffer(TrueNameCapacity);
    const DWORD length = GetLongPathNameW(folder.c_str(), buffer.data(), TrueNameCapacity);
    return length ? std::wstring(buffer.data(), length) : folder;
}

void MakeFile(const std::wstring& path) {
    // An empty file, replacing any that exists; only names and existence matter to these tests.
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file) << Visible(path) << " error " << GetLastError();
    CloseHandle(file);
}

void MakeFolder(const std::wstring& path) {
    ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr)) << Visible(path) << " error " << GetLastError();
}

// Deletes depth-first, skipping the . and .. entries. Failures are ignored, so a leftover file
// only leaves the folder behind.
void RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring path = folder + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(path);
            } else {
                DeleteFileW(path.c_str());
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
}

// A folder of its own under the temporary folder, with the files the cases
// need; the tests run inside it, so relative names resolve there.
class SoundFileTest : public SoundArgumentTest {
protected:
    // The folder's name joins the process id and the tick count so that concurrent or repeated
    // runs do not collide. It is created through the raw temporary path, and Folder then keeps its
    // long form. The files cover an upper-case extension, a wrong extension, two dots, a sound's
    // name used as a file name, no dot, and a dotted folder.
    static void SetUpTestSuite() {
        wchar_t temp[MAX_PATH + 1];
        const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
        ASSERT_GT(length, 0u);
        const std::wstring unique =
            L"clavonet-sounds-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount64());
        MakeFolder(std::wstring(temp, length) + unique);
        Folder = TrueFolder(std::wstring(temp, length) + unique);
        for (const wchar_t* name : {L"ding.WAV", L"ding.mp3", L"my.ding.wav", L"success.wav", L"nodot"}) {
            MakeFile(Folder + L"\\" + name);
        }
        MakeFolder(Folder + L"\\dotted.dir");
        MakeFile(Folder + L"\\dotted.dir\\plain");
    }
    static void TearDownTestSuite() {
        // Folder is only empty if set-up failed before naming it, and then there is nothing to
        // remove.
        if (!Folder.empty()) RemoveTree(Folder);
        Folder.clear();
    }
    // Each test runs with the suite's folder as current directory so relative names resolve there;
    // the previous directory is restored in TearDown.
    void SetUp() override {
        SoundArgumentTest::SetUp();
        ASSERT_FALSE(Folder.empty());
        GetCurrentDirectoryW(MAX_PATH, savedDirectory_);
        ASSERT_TRUE(SetCurrentDirectoryW(Folder.c_str()));
    }
    void TearDown() override {
        SetCurrentDirectoryW(savedDirectory_);
        SoundArgumentTest::TearDown();
    }

    // The full true path that a name in the suite's folder is expected to resolve to.
    static std::wstring In(const std::wstring& name) { return Folder + L"\\" + name; }

    static std::wstring Folder;

private:
    wchar_t savedDirectory_[MAX_PATH] = {};
};
std::wstring SoundFileTest::Folder;

// Code 30 with the host's true name, whether the name is typed relatively, absolutely, in other
// case, or through a .. step.
TEST_F(SoundFileTest, AnExistingWavFileGivesItsFullTruePath) {
    // The true name keeps the case of the file on disk, not of the typed text.
    ExpectAccepted(L"ding.wav", 30, In(L"ding.WAV"));
    ExpectAccepted(L"DING.WAV", 30, In(L"ding.WAV"));
    ExpectAccepted(In(L"ding.WAV"), 30, In(L"ding.WAV"));
    ExpectAccepted(L"dotted.dir\\..\\ding.WAV", 30, In(L"ding.WAV"));
    // A file name, not the sound named Success.
    ExpectAccepted(L"success.wav", 30, In(L"success.wav"));
    ExpectAccepted(L"SUCCESS.WAV", 30, In(L"success.wav"));
}

// The file errors quote the resolved full path. When the file exists its on-disk case is used, and
// when it is missing the typed case. my.ding.wav fails because the extension starts at the first
// dot, and plain in dotted.dir fails because it has no dot after the last slash.
TEST_F(SoundFileTest, FileErrorsQuoteTheTrueNameAsTheHostGaveIt) {
    ExpectRefused(L"ding.mp3", Quoted(OnlyWav, In(L"ding.mp3")));
    ExpectRefused(L"my.ding.wav", Quoted(OnlyWav, In(L"my.ding.wav")));
    ExpectRefused(L"dotted.dir\\plain", Quoted(OnlyWav, In(L"dotted.dir\\plain")));
    ExpectRefused(L"nothere.wav", Quoted(FileNotFound, In(L"nothere.wav")));
    ExpectRefused(L"NoThere.WAV", Quoted(FileNotFound, In(L"NoThere.WAV")));
    // A folder is no file, whatever its name.
    ExpectRefused(L"dotted.dir", Quoted(FileNotFound, In(L"dotted.dir")));
    ExpectRefused(L"dotted.dir\\plain.wav", Quoted(FileNotFound, In(L"dotted.dir\\plain.wav")));
}

// The ASSERT guards the premise: a dot anywhere in the folder's path would make In(L"nodot") look
// like a file name.
TEST_F(SoundFileTest, WithoutADotEvenAnExistingFileIsAnUnknownSound) {
    ASSERT_EQ(std::wstring::npos, In(L"nodot").find(L'.')) << "the temporary folder's path holds a dot";
    ExpectRefusedQuotingText(L"nodot", UnknownSound);
    ExpectRefusedQuotingText(In(L"nodot"), UnknownSound);
}

// Errors found before resolving the name quote the typed text upper-cased, even under a full path.
TEST_F(SoundFileTest, WildcardsAndUnresolvableNamesQuoteTheText) {
    ExpectRefusedQuotingText(L"*.wav", Wildcards);
    ExpectRefusedQuotingText(In(L"d?ng.wav"), Wildcards);
    ExpectRefusedQuotingText(L"ding*", UnknownSound);
    ExpectRefusedQuotingText(In(L"ding<.wav"), InvalidFilename);
    ExpectRefusedQuotingText(L"ding|x.wav", InvalidFilename);
}

// True names of exactly 1023 and 1024 characters are built on disk to probe the limit, together
// with a 1024-character .mp3 and a missing name of the same length.
TEST_F(SoundFileTest, TrueNamesUpTo1023CharactersFit) {
    // A folder deep enough that a file in it has a true name of 1023 or
    // 1024 characters.
    constexpr size_t FolderLength = 990;
    std::wstring deep = Folder;
    ASSERT_LT(deep.size() + 2, FolderLength);
    // Components of 200 characters, a slash and 199 d's, are added while more than 201 remain. For
    // a 40-character Folder that gives 840, after which one slash and 149 e's make exactly 990.
    while (FolderLength - deep.size() > 201) {
        deep += L"\\" + std::wstring(199, L'd');
        MakeFolder(deep);
    }
    deep += L"\\" + std::wstring(FolderLength - deep.size() - 1, L'e');
    MakeFolder(deep);
    ASSERT_EQ(FolderLength, deep.size());

    // Names of the given total length, ending in the given extension.
    auto name = [&](size_t length, wchar_t fill, const std::wstring& extension) {
        // The total length is 990, plus the slash, the fill, and the extension: 1023 with .wav
        // means 28 fill characters.
        return deep + L"\\" + std::wstring(length - FolderLength - 1 - extension.size(), fill) + extension;
    };
    const std::wstring fits = name(1023, L'f', L".wav");
    const std::wstring tooLong = name(1024, L'f', L".wav");
    const std::wstring tooLongMp3 = name(1024, L'f', L".mp3");
    // Never created, so its only possible refusal is that it is not found.
    const std::wstring missing = name(1024, L'm', L".wav");
    for (const std::wstring& path : {fits, tooLong, tooLongMp3}) MakeFile(path);
    ASSERT_EQ(1023u, fits.size());
    ASSERT_EQ(1024u, tooLong.size());

    ExpectAccepted(fits, 30, fits);
    // 1024 characters is over the limit; only 1023 fits.
    ExpectRefused(tooLong, Quoted(TooLong, tooLong));
    // Too long is decided before the extension, after the file's existence.
    ExpectRefused(tooLongMp3, Quoted(TooLong, tooLongMp3));
    // A missing name is reported as not found even at 1024 characters, so existence is checked
    // before length.
    ExpectRefused(missing, Quoted(FileNotFound, missing));

    // The length that counts is the true name's, not the typed text's.
    // The length that counts is the true name's, not the typed text's: the
    // short (8.3) forms of these names are far below the limit.
    for (const std::wstring& path : {fits, tooLong}) {
        std::vector<wchar_t> shortName(TrueNameCapacity);
        const DWORD length = GetShortPathNameW(path.c_str(), shortName.data(), TrueNameCapacity);
        ASSERT_GT(length, 0u);
        ASSERT_LT(length, 200u) << Visible(shortName.data());
        if (path == fits) {
            ExpectAccepted(shortName.data(), 30, fits);
        } else {
            // The refusal quotes the long true name, not the short text that was typed.
            ExpectRefused(shortName.data(), Quoted(TooLong, tooLong));
        }
    }
}

// ---- Files, with a host that resolves names as the test says ---------------

// What the stand-in host's QueryTrueName and QueryIsFile answer while hooked.
std::wstring FakeTrueName;
// When set, the fake fills every slot of the buffer and writes no terminator.
bool FakeFillsTheWholeBuffer = false;  // every character, and no terminator
bool FakeIsFile = true;
bool WorkBufferWasZero = true;
std::wstring AskedIsFile;

// The fake first checks that the whole buffer is zero, then writes either all TrueNameCapacity
// characters or FakeTrueName with its terminator, and always returns 0. The copy is unbounded, so
// FakeTrueName must stay shorter than TrueNameCapacity.
int FakeQueryTrueName(const wchar_t* /*name*/, wchar_t* out) {
    for (int i = 0; i < TrueNameCapacity; ++i) {
        if (out[i]) WorkBufferWasZero = false;
    }
    if (FakeFillsTheWholeBuffer) {
        for (int i = 0; i < TrueNameCapacity; ++i) out[i] = L'x';
        return 0;
    }
    std::memcpy(out, FakeTrueName.c_str(), (FakeTrueName.size() + 1) * sizeof(wchar_t));
    return 0;
}

// Keeps the name the plug-in asked about, so the tests can check which text reached QueryIsFile.
int FakeQueryIsFile(const wchar_t* name) {
    AskedIsFile = name;
    return FakeIsFile ? 1 : 0;
}

// Hooks both host lookups and resets every fake in SetUp, so the true name and the file check are
// whatever each test sets.
class FakeHostFileTest : public SoundArgumentTest {
protected:
    void SetUp() override {
        SoundArgumentTest::SetUp();
        FakeTrueName.clear();
        FakeFillsTheWholeBuffer = false;
        FakeIsFile = true;
        WorkBufferWasZero = true;
        AskedIsFile.clear();
    }

    const ImportHook& TrueNameHook() const { return trueName_; }
    const ImportHook& IsFileHook() const { return isFile_; }

private:
    // Declared before the two hooks so it is initialised first, since members are constructed in
    // declaration order and both hooks use it.
    const HMODULE self_ = GetModuleHandleW(nullptr);
    ImportHook trueName_{self_, "TakeCmd.dll", "QueryTrueName", reinterpret_cast<void*>(&FakeQueryTrueName)};
    ImportHook isFile_{self_, "TakeCmd.dll", "QueryIsFile", reinterpret_cast<void*>(&FakeQueryIsFile)};
};

// The extension is taken from the first dot after the last slash of either kind, must be exactly
// .wav in any ASCII case, and nothing may follow it. Non-ASCII look-alike letters fail. Each case
// also checks that QueryIsFile received the true name, not the typed text.
TEST_F(FakeHostFileTest, ExtensionIsTheFirstDotAfterTheLastSlashOfEitherKind) {
    ASSERT_NE(nullptr, TrueNameHook().original());
    ASSERT_NE(nullptr, IsFileHook().original());
    struct Case {
        const wchar_t* trueName;
        bool accepted;
    };
    // clang-format off
    const Case cases[] = {
        {L"C:\\a\\ding.wav", true},
        {L"C:\\a\\ding.WaV", true},
        {L"C:\\a.b\\ding.wav", true},
        {L"C:\\a/ding.wav", true},
        {L"C:/a.b\\ding.wav", true},
        {L"C:\\a\\b.c/ding.wav", true},
        {L"C:\\a/b.c\\ding.wav", true},
        {L"C:\\a\\.wav", true},
        {L"C:\\a\\ding .wav", true},
        {L"ding.wav", true},
        {L"C:\\a\\ding.wav/x", false},
        {L"C:\\a/ding.wav\\x", false},
        {L"C:\\a\\my.ding.wav", false},
        {L"C:\\a\\ding.wav.wav", false},
        {L"C:\\a\\ding.wav ", false},
        {L"C:\\a\\ding.wavx", false},
        {L"C:\\a\\ding.wa", false},
        {L"C:\\a\\ding.", false},
        {L"C:\\a\\ding", false},
        {L"C:\\a.wav\\", false},
        {L"C:\\a\\ding.w\u00C1v", false},
        {L"C:\\a\\ding.\uFF37AV", false},
    };
    // clang-format on
    for (const Case& c : cases) {
        FakeTrueName = c.trueName;
        SCOPED_TRACE(Visible(c.trueName));
        if (c.accepted) {
            // The typed text is always typed.wav; only the fake true name decides the outcome.
            ExpectAccepted(L"typed.wav", 30, c.trueName);
        } else {
            ExpectRefused(L"typed.wav", Quoted(OnlyWav, c.trueName));
        }
        EXPECT_TEXT_EQ(c.trueName, AskedIsFile);
    }
}

// The first call leaves a name of more than 30,000 characters in the work buffer. The second
// call's scan in the fake would see its leftovers unless the buffer was zeroed again before the
// call.
TEST_F(FakeHostFileTest, TheWorkBufferIsZeroedBeforeEachCall) {
    FakeTrueName = L"C:\\" + std::wstring(30000, L'x') + L".wav";
    Parse(L"first.wav");
    EXPECT_TEXT_EQ(Prefix + Quoted(TooLong, FakeTrueName), Err());
    FakeTrueName = L"C:\\b.wav";
    Parse(L"second.wav");
    EXPECT_TRUE(WorkBufferWasZero);
}

TEST_F(FakeHostFileTest, LengthLimitsOfTheTrueName) {
    struct Case {
        size_t length;
        bool accepted;
    };
    // 1023 is the longest accepted length. TrueNameCapacity - 1 is the longest name that still
    // fits the buffer with its terminator.
    for (const Case c : {Case{1022, true}, Case{1023, true}, Case{1024, false}, Case{1025, false},
                         Case{TrueNameCapacity - 1, false}}) {
        // The name is built as three characters for C:\, the fill, and four for .wav, so the total
        // equals the case's length.
        FakeTrueName = L"C:\\" + std::wstring(c.length - 3 - 4, L'n') + L".wav";
        ASSERT_EQ(c.length, FakeTrueName.size());
        SCOPED_TRACE(testing::Message() << "length " << c.length);
        if (c.accepted) {
            ExpectAccepted(L"typed.wav", 30, FakeTrueName);
        } else {
            ExpectRefused(L"typed.wav", Quoted(TooLong, FakeTrueName));
        }
    }
}

// A host that fills all 32,768 characters and leaves no terminator: the
// name is read up to the buffer's last character and no further.
TEST_F(FakeHostFileTest, AHostThatFillsTheWholeBufferIsReadNoFurther) {
    // With no terminator, the name is cut to TrueNameCapacity - 1 characters. If the file exists,
    // the length refusal wins; if it does not, the not-found refusal wins, and both quote the cut
    // name.
    FakeFillsTheWholeBuffer = true;
    const std::wstring cut(TrueNameCapacity - 1, L'x');
    for (const bool isFile : {true, false}) {
        FakeIsFile = isFile;
        ExpectRefused(L"typed.wav", Quoted(isFile ? TooLong : FileNotFound, cut));
        // The existence check also receives the cut name, not a read past the buffer.
        EXPECT_EQ(cut.size(), AskedIsFile.size());
    }
}

// An empty true name is refused as invalid, quoting the typed text upper-cased, and existence is
// never asked.
TEST_F(FakeHostFileTest, AnEmptyTrueNameIsAnInvalidName) {
    FakeTrueName = L"";
    ExpectRefusedQuotingText(L"c:\\sounds\\ding.wav", InvalidFilename);
    EXPECT_TEXT_EQ(L"", AskedIsFile);
}

// Not found wins over both a wrong extension and a name over the length limit.
TEST_F(FakeHostFileTest, AMissingFileIsReportedBeforeItsLengthOrExtension) {
    FakeIsFile = false;
    for (const std::wstring& trueName :
         {std::wstring(L"C:\\Sounds\\ding.mp3"), L"C:\\" + std::wstring(1100, L'z') + L".mp3"}) {
        FakeTrueName = trueName;
        ExpectRefused(L"ding.mp3", Quoted(FileNotFound, trueName));
    }
}

// ---- Any text at all -----------------------------------------------------

// Texts of the shapes users and scripts produce, and worse: every call must
// end in a code, or in -1 with one message line, and never write past the
// file name's buffer.
TEST_F(SoundArgumentTest, AnyTextGivesACodeOrOneMessage) {
    // clang-format off
    const std::wstring pieces[] = {
        L".",       L"..",      L"/",        L"\\",        L"*",        L"?",      L"a",
        L"Z",       L"wav",     L".wav",     L".WAV",      L".mp3",     L"Success", L"none",
        L"!",       L"<",       L"|",        L">",         L"\"",       L":",      L"C:",
        L" ",       L"\t",      L"%s",       L"%n",        L"%d",       L"\u00E9", L"\u017F",
        L"\u3000",  L"\u00A0",  std::wstring(1, wchar_t(0xD83D)), std::wstring(1, wchar_t(0xDE00)),    L"\uFFFF",   L"con",    L"x",
    };
    // clang-format on
    const std::wstring templates[] = {UnknownSound, Wildcards, InvalidFilename, FileNotFound, TooLong, OnlyWav};
    // The codes a parse may give: each named sound's code plus 30 for a file.
    const std::set<SoundCode> codes = {0, 1, 10, 11, 12, 13, 14, 15, 16, 17, 29, 30};

    // A fixed seed makes every run try the same texts, so a failing round can be replayed.
    std::mt19937 random(20240611);
    int refused = 0;
    int accepted = 0;
    for (int round = 0; round < 3000; ++round) {
        std::wstring text;
        // Every 25th round builds a text of 1000 to 8191 characters; the others aim below 40,
        // though the last piece may overshoot.
        const bool longText = round % 25 == 0;
        const size_t target = longText ? 1000 + random() % 7192 : random() % 40;
        while (text.size() < target) text += pieces[random() % std::size(pieces)];
        if (text.size() > 8191) text.resize(8191);
        // Every 7th round starts with C, so pieces such as ":" and "\\" can form drive-like paths.
        if (round % 7 == 0 && !text.empty()) text[0] = L'C';

        SCOPED_TRACE(testing::Message() << "round " << round << ", " << text.size() << " characters");
        const Parsed parsed = Parse(text);
        // Whatever the text, the file name must end inside its buffer.
        EXPECT_LT(parsed.fileName.size(), static_cast<size_t>(TextCapacity));
        EXPECT_TEXT_EQ(L"", Out());
        if (parsed.code != -1) {
            ++accepted;
            EXPECT_EQ(1u, codes.count(parsed.code)) << parsed.code;
            // Only a file code carries a file name, and a file code always carries one.
            EXPECT_EQ(parsed.code == 30, !parsed.fileName.empty());
            EXPECT_TEXT_EQ(L"", Err());
            continue;
        }
        ++refused;
        EXPECT_TEXT_EQ(L"", parsed.fileName);
        const std::wstring error = Err();
        // rfind with position 0 returns 0 only when the message starts with the prefix.
        ASSERT_EQ(0u, error.rfind(Prefix, 0)) << Visible(error);
        const std::wstring message = error.substr(Prefix.size());
        if (message == L"Missing sound name or filename\r\n") continue;
        bool matched = false;
        for (const std::wstring& lead : templates) {
            // Each quoted message is a lead, an opening quote, the text, a closing quote, and
            // CRLF: at least the lead plus four characters, with the quoted part taken from
            // between the quotes.
            if (message.rfind(lead + L"\"", 0) != 0) continue;
            matched = true;
            ASSERT_GE(message.size(), lead.size() + 4) << Visible(message);
            EXPECT_TEXT_EQ(L"\"\r\n", message.substr(message.size() - 3));
            const std::wstring quoted = message.substr(lead.size() + 1, message.size() - lead.size() - 4);
            // Only the leads that quote the typed text are compared with it; the file leads quote
            // the true name.
            if (lead == UnknownSound || lead == Wildcards || lead == InvalidFilename) {
                EXPECT_TEXT_EQ(AsciiUpper(text), quoted);
            }
        }
        EXPECT_TRUE(matched) << Visible(message);
        // One line: the only line end is the one closing the message.
        EXPECT_EQ(message.find(L"\r\n"), message.size() - 2) << Visible(message);
    }
    // Both outcomes must occur, or the generated texts would not be testing both paths.
    EXPECT_GT(refused, 0);
    EXPECT_GT(accepted, 0);
}

// ---- The built-in sound, read back from clavonet.dll -----------------------

TEST(BuiltInSound, TheShippedResourceHasTheLayoutThatShips) {
    const HMODULE module = Shipped().module;
    ASSERT_NE(nullptr, module);
    // The built-in sound is WAVE resource 101 in US English in the shipped DLL, the same id code 1
    // plays.
    const HRSRC found =
        FindResourceExW(module, L"WAVE", MAKEINTRESOURCEW(101), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    ASSERT_NE(nullptr, found);
    const DWORD size = SizeofResource(module, found);
    // 132404 is the 8-byte RIFF header plus the declared 132396.
    ASSERT_EQ(132404u, size);
    const auto* bytes = static_cast<const unsigned char*>(LockResource(LoadResource(module, found)));
    ASSERT_NE(nullptr, bytes);

    auto tag = [&](size_t offset) { return std::string(reinterpret_cast<const char*>(bytes + offset), 4); };
    auto u16 = [&](size_t offset) { return unsigned(bytes[offset] | bytes[offset + 1] << 8); };
    // Assembles little-endian 16- and 32-bit fields from raw bytes, so the test does not depend on
    // alignment.
    auto u32 = [&](size_t offset) { return uint32_t(u16(offset) | uint32_t(u16(offset + 2)) << 16); };

    EXPECT_EQ("RIFF", tag(0));
    EXPECT_EQ(132396u, u32(4));
    EXPECT_EQ("WAVE", tag(8));
    EXPECT_EQ("fmt ", tag(12));
    // A 16-byte PCM fmt chunk: one channel at 44100 frames per second, with 3-byte blocks of 24
    // bits, which is 132300 bytes per second.
    EXPECT_EQ(16u, u32(16));
    EXPECT_EQ(1u, u16(20));
    EXPECT_EQ(1u, u16(22));
    EXPECT_EQ(44100u, u32(24));
    EXPECT_EQ(132300u, u32(28));
    EXPECT_EQ(3u, u16(32));
    EXPECT_EQ(24u, u16(34));
    // A junk chunk of 52 zero bytes fills offsets 44 to 95, so the data chunk starts at 96.
    EXPECT_EQ("junk", tag(36));
    EXPECT_EQ(52u, u32(40));
    for (size_t offset = 44; offset < 96; ++offset) EXPECT_EQ(0, bytes[offset]) << "offset " << offset;
    EXPECT_EQ("data", tag(96));
    // 132300 data bytes from offset 104 end exactly at 132404, which is one second at 132300 bytes
    // per second.
    EXPECT_EQ(132300u, u32(100));

    // 44,100 frames of signed 24-bit samples.
    auto sample = [&](size_t frame) {
        // Each sample is three little-endian bytes with the sign taken from the top bit: FF FF FF
        // gives 0xFFFFFF minus 0x1000000, which is -1.
        const unsigned char* p = bytes + 104 + 3 * frame;
        const int32_t value = p[0] | p[1] << 8 | p[2] << 16;
        return value >= 0x800000 ? value - 0x1000000 : value;
    };
    // 2 to the 23rd, the magnitude of the most negative 24-bit sample.
    constexpr double FullScale = 8388608.0;
    int32_t peak = 0;
    size_t peakFrame = 0;
    // The loudest sample of the first half second, 22050 frames, and where it occurs.
    for (size_t frame = 0; frame < 22050; ++frame) {
        const int32_t level = sample(frame) < 0 ? -sample(frame) : sample(frame);
        if (level > peak) {
            peak = level;
            peakFrame = frame;
        }
    }
    // The peak is about 17 percent of full scale, within one percentage point.
    EXPECT_NEAR(0.17, peak / FullScale, 0.01);
    EXPECT_LT(peakFrame, 11025u) << "the peak comes after the first quarter second";
    size_t nonzero = 0;
    // The second half second must be all zeros.
    for (size_t frame = 22050; frame < 44100; ++frame) {
        if (sample(frame) != 0) ++nonzero;
    }
    EXPECT_EQ(0u, nonzero) << "the second half second is not silent";

    uint32_t milliseconds = 0;
    // The reader gives this sound the one second that the playback tests' stop window is based on.
    EXPECT_TRUE(ReadWaveLength(bytes, size, milliseconds));
    EXPECT_EQ(1000u, milliseconds);
}

}  // namespace
