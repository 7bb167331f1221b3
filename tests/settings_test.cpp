// The settings record, the one function that changes it, and its registry
// copy: what a candidate set changes, what is loaded, what is rejected as a
// whole, what is written and how write failures are reported.
#include "plugin/plugin.h"
#include "settings/settings_store.h"
#include "tests/support/loaded_plugin.h"
#include "tests/support/registry_store.h"
#include "tests/support/watched_calls.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// Captures the five settings fields so a test can compare them all at once through the defaulted
// ==, and print a mismatch through Describe.
struct Snapshot {
    KeyCode hotkey;
    SoundCode success;
    SoundCode failure;
    std::wstring successFile;
    std::wstring failureFile;
    bool operator==(const Snapshot&) const = default;
};

// The fields are listed in Snapshot's declaration order because the braces initialise it by
// position, so reordering Snapshot's fields means reordering this list too.
Snapshot Current() {
    return {PluginSettings.hotkey, PluginSettings.successSound, PluginSettings.failureSound, PluginSettings.successFile,
            PluginSettings.failureFile};
}

// Through the one function that changes the settings: a field of
// SettingUnset is left as it is.
void Apply(const Snapshot& snapshot) {
    SettingsCandidate candidate;
    candidate.hotkey = snapshot.hotkey;
    candidate.success.code = snapshot.success;
    candidate.failure.code = snapshot.failure;
    // lstrcpynW copies at most TextCapacity characters including the terminating NUL and always
    // terminates the buffer, so an overlong name is cut short rather than overflowing. An empty
    // wstring gives an empty file in the candidate.
    lstrcpynW(candidate.success.file, snapshot.successFile.c_str(), TextCapacity);
    lstrcpynW(candidate.failure.file, snapshot.failureFile.c_str(), TextCapacity);
    ApplySettings(candidate);
}

// The hotkey is printed in decimal by to_string, so 0x1003F appears as 65599 in a failure message.
std::string Describe(const Snapshot& snapshot) {
    return "hotkey " + std::to_string(snapshot.hotkey) + ", success " + std::to_string(snapshot.success) + " \"" +
           Visible(snapshot.successFile) + "\", failure " + std::to_string(snapshot.failure) + " \"" +
           Visible(snapshot.failureFile) + "\"";
}

// SetUp and TearDown both remove the saved settings and restore the defaults. A test that stops
// halfway through therefore leaves no registry values and no changed record for the next test.
class SettingsTest : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        DeleteSavedSettings();
        // The load test switches this flag for each of its cases, so it is set back here before
        // every test.
        UseCurrentKeyTable = true;
        SetDefaultSettings();
    }
    void TearDown() override {
        DeleteSavedSettings();
        SetDefaultSettings();
        HostFixture::TearDown();
    }
};

// Non-default values are applied first, so the check shows that SetDefaultSettings really restores
// the defaults and is not just seeing the values SetUp left.
TEST_F(SettingsTest, DefaultsAreAltCTheBuiltInSoundAndTheHostsBeep) {
    Apply({0x1003F, 30, 30, L"C:\\a.wav", L"C:\\b.wav"});
    SetDefaultSettings();
    EXPECT_EQ((Snapshot{0x1002E, 1, 29, L"", L""}), Current());
}

// Each sound changes with its file, which stays only beside code 30; a
// field left unset keeps its setting, and 0 (no hotkey, no sound) is a value.
TEST_F(SettingsTest, ApplyChangesWhatIsSetAndKeepsAFileBesideCode30Only) {
    // Both sounds use code 30 with a file, so each case can show whether a file is kept, replaced
    // or dropped.
    const Snapshot start = {0x1003F, 30, 30, L"C:\\s.wav", L"C:\\f.wav"};
    constexpr int32_t Unset = SettingUnset;
    // As the cases show, an empty file under an Unset code keeps the old file ("hotkey alone"). A
    // new code other than 30 drops the file even when one is given ("a file beside another code").
    const struct {
        const char* what;
        Snapshot candidate;
        Snapshot after;
    } cases[] = {
        {"nothing set", {Unset, Unset, Unset, L"", L""}, start},
        {"hotkey alone", {0x10044, Unset, Unset, L"", L""}, {0x10044, 30, 30, L"C:\\s.wav", L"C:\\f.wav"}},
        {"no hotkey", {0, Unset, Unset, L"", L""}, {0, 30, 30, L"C:\\s.wav", L"C:\\f.wav"}},
        {"success sound named", {Unset, 12, Unset, L"", L""}, {0x1003F, 12, 30, L"", L"C:\\f.wav"}},
        {"failure sound none", {Unset, Unset, 0, L"", L""}, {0x1003F, 30, 0, L"C:\\s.wav", L""}},
        {"another file", {Unset, Unset, 30, L"", L"D:\\g.wav"}, {0x1003F, 30, 30, L"C:\\s.wav", L"D:\\g.wav"}},
        {"a file beside another code", {Unset, 16, 29, L"C:\\x.wav", L"C:\\y.wav"}, {0x1003F, 16, 29, L"", L""}},
        {"every field", {0x7005E, 30, 17, L"E:\\z.wav", L""}, {0x7005E, 30, 17, L"E:\\z.wav", L""}},
    };
    // Each case starts again from start and asserts that it took hold, so no case depends on what
    // the previous one left. The ASSERT ends the loop if the start state cannot be restored.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Apply(start);
        ASSERT_EQ(start, Current()) << Describe(Current());
        Apply(c.candidate);
        EXPECT_EQ(c.after, Current()) << Describe(Current());
    }
}

// SetDefaultSettings runs between save and load, so the compared values can only have come back
// from the registry. The third set's hotkey 0x7005E loads only with the current key table, which
// SetUp selects.
TEST_F(SettingsTest, SavedSettingsLoadBackUnderBothRoots) {
    const Snapshot sets[] = {
        {0x1003F, 30, 30, L"C:\\Sounds\\Ding.wav", L"D:\\Ünïcødé\\buzz.wav"},
        {0, 0, 16, L"", L""},
        {0x7005E, 17, 1, L"", L""},
    };
    for (const HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        for (const Snapshot& set : sets) {
            Apply(set);
            ASSERT_EQ(0, SaveSettings(root));
            SetDefaultSettings();
            EXPECT_EQ(0, LoadSettings(root));
            EXPECT_EQ(set, Current()) << Describe(set);
        }
    }
}

// The numbers must be 4-byte REG_DWORD values. The success file must be a REG_SZ whose stored text
// ends in exactly one NUL. The empty failure file must not be written at all.
TEST_F(SettingsTest, SavedValuesHaveTheirTypesAndSizes) {
    Apply({0x1003F, 30, 12, L"C:\\ding.wav", L""});
    ASSERT_EQ(0, SaveSettings(HKEY_CURRENT_USER));

    const struct {
        const wchar_t* name;
        int32_t value;
    } numbers[] = {{HotkeyValue, 0x1003F}, {SuccessSoundValue, 30}, {FailureSoundValue, 12}};
    for (const auto& number : numbers) {
        SCOPED_TRACE(Visible(number.name));
        const StoredValue stored = ReadValue(HKEY_CURRENT_USER, number.name);
        ASSERT_TRUE(stored.present);
        EXPECT_EQ(static_cast<DWORD>(REG_DWORD), stored.type);
        EXPECT_EQ(4u, stored.data.size());
        EXPECT_EQ(number.value, stored.number());
    }
    const StoredValue file = ReadValue(HKEY_CURRENT_USER, SuccessFileValue);
    ASSERT_TRUE(file.present);
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), file.type);
    EXPECT_TEXT_EQ(std::wstring(L"C:\\ding.wav") + L'\0', file.text());
    EXPECT_FALSE(ReadValue(HKEY_CURRENT_USER, FailureFileValue).present);
}

// One RegSetValueExW call as SaveSettings made it.
struct SetValueCall {
    std::wstring name;
    DWORD type;
    std::vector<BYTE> data;  // exactly the bytes the count covered
};
// This is a global because the replacement import is a plain function with no context of its own.
// It is cleared just before SaveSettings, so only that call's writes are compared.
std::vector<SetValueCall> SetValueCalls;
decltype(&RegSetValueExW) PassSetValue = nullptr;

// Exactly size bytes are copied before forwarding, so the record shows the count the caller
// passed, not what the registry keeps. The arguments are passed on unchanged, so the registry
// still receives the write.
LSTATUS WINAPI RecordSetValue(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size) {
    SetValueCalls.push_back({name, type, std::vector<BYTE>(data, data + size)});
    return PassSetValue(key, name, reserved, type, data, size);
}

// Wine stores a terminator even when the byte count leaves it out, so only
// the count handed to RegSetValueExW shows whether it was included.
TEST_F(SettingsTest, TheByteCountOfEachWriteCoversTheValueAndTheTerminator) {
    const ImportHook hook(GetModuleHandleW(nullptr), "advapi32.dll", "RegSetValueExW",
                          reinterpret_cast<void*>(&RecordSetValue));
    PassSetValue = hook.originalAs<decltype(PassSetValue)>();
    // Stops the test before RecordSetValue could call through a null pointer.
    ASSERT_NE(nullptr, PassSetValue);
    const std::wstring successFile = L"C:\\s.wav";
    const std::wstring folder = L"D:\\\u00DCn\u00EFc\u00F8d\u00E9 ";
    // The folder is 11 characters (D:\, seven letters and a space). With 1008 'f' characters and
    // ".wav" the name reaches 1023, the longest that loads back. Its expected write is (1023 + 1)
    // * 2 = 2048 bytes.
    const std::wstring failureFile = folder + std::wstring(1023 - folder.size() - 4, L'f') + L".wav";
    ASSERT_EQ(1023u, failureFile.size());
    Apply({0x7005E, 30, 30, successFile, failureFile});
    SetValueCalls.clear();
    ASSERT_EQ(0, SaveSettings(HKEY_CURRENT_USER));

    auto bytesOf = [](const void* data, size_t size) {
        const auto* bytes = static_cast<const BYTE*>(data);
        return std::vector<BYTE>(bytes, bytes + size);
    };
    // The numbers are kept in an array so bytesOf can take their addresses and compare their
    // in-memory bytes. For "C:\s.wav" (8 characters) a REG_SZ write must count (8 + 1) * 2 = 18
    // bytes.
    const int32_t numbers[] = {0x7005E, 30, 30};
    const struct {
        const wchar_t* name;
        DWORD type;
        std::vector<BYTE> data;
    } expected[] = {
        {HotkeyValue, REG_DWORD, bytesOf(&numbers[0], 4)},
        {SuccessSoundValue, REG_DWORD, bytesOf(&numbers[1], 4)},
        {FailureSoundValue, REG_DWORD, bytesOf(&numbers[2], 4)},
        {SuccessFileValue, REG_SZ, bytesOf(successFile.c_str(), (successFile.size() + 1) * 2)},
        {FailureFileValue, REG_SZ, bytesOf(failureFile.c_str(), (failureFile.size() + 1) * 2)},
    };
    // The count is asserted before the loop indexes SetValueCalls, which would otherwise read past
    // its end. Comparing by index also fixes the order of the writes.
    ASSERT_EQ(std::size(expected), SetValueCalls.size());
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(Visible(expected[i].name));
        EXPECT_TEXT_EQ(expected[i].name, SetValueCalls[i].name);
        EXPECT_EQ(expected[i].type, SetValueCalls[i].type);
        // Checking the size separately labels a missing or extra terminator as a byte-count error,
        // apart from a content difference.
        EXPECT_EQ(expected[i].data.size(), SetValueCalls[i].data.size()) << "byte count";
        EXPECT_EQ(expected[i].data, SetValueCalls[i].data);
    }
}

// The second save runs with empty names and must remove the file values written by the first.
// Reading success code 1 confirms the second save reached the key.
TEST_F(SettingsTest, SavingWithEmptyFileNamesRemovesOldOnes) {
    Apply({0x1002E, 30, 30, L"C:\\a.wav", L"C:\\b.wav"});
    ASSERT_EQ(0, SaveSettings(HKEY_LOCAL_MACHINE));
    ASSERT_TRUE(ReadValue(HKEY_LOCAL_MACHINE, SuccessFileValue).present);
    Apply({0x1002E, 1, 29, L"", L""});
    ASSERT_EQ(0, SaveSettings(HKEY_LOCAL_MACHINE));
    EXPECT_FALSE(ReadValue(HKEY_LOCAL_MACHINE, SuccessFileValue).present);
    EXPECT_FALSE(ReadValue(HKEY_LOCAL_MACHINE, FailureFileValue).present);
    EXPECT_EQ(1, ReadValue(HKEY_LOCAL_MACHINE, SuccessSoundValue).number());
}

// ---- Loading: all or nothing --------------------------------------------

const Snapshot Before = {0x10044, 13, 14, L"", L""};
const HKEY Root = HKEY_CURRENT_USER;

// Writes only the three numeric values. Because each load case first deletes the key, a set stored
// this way has no file names.
void Complete(int32_t hotkey, int32_t success, int32_t failure) {
    WriteSettingsValues(Root, hotkey, success, failure);
}

std::wstring Repeat(wchar_t c, size_t n) {
    return std::wstring(n, c);
}

// A REG_SZ whose bytes carry no terminator; an empty text is zero bytes.
void WriteUnterminated(const wchar_t* name, const std::wstring& text) {
    WriteTextWithoutTerminator(Root, name, text);
    const StoredValue stored = ReadValue(Root, name);
    // Confirms the helper stored exactly two bytes per character with no terminator. Otherwise the
    // unterminated cases below would test nothing new.
    EXPECT_EQ(text.size() * sizeof(wchar_t), stored.data.size()) << "not stored as meant: " << Visible(name);
}

// current chooses the key table for the case. store fills the registry. result is what
// LoadSettings must return.
struct LoadCase {
    const char* what;
    bool current;
    std::function<void()> store;
    int result;
    Snapshot after;  // ignored (settings must equal Before) when result is 1
};

// The table shows the rule: a missing, mistyped, wrongly sized or out-of-range number rejects the
// whole set and leaves Before in place. A bad or absent file name only resets that sound to its
// default (success 1, failure 29) and clears its file.
TEST_F(SettingsTest, LoadAppliesACompleteValidSetOrNothing) {
    // "C:\" (3 characters) plus 1016 letters plus ".wav" (4) is 1023 characters; with 1017 letters
    // it is 1024.
    const std::wstring path1023 = L"C:\\" + Repeat(L'a', 1016) + L".wav";
    const std::wstring path1024 = L"C:\\" + Repeat(L'a', 1017) + L".wav";
    // clang-format off
    const LoadCase cases[] = {
        {"no key", true, [] {}, 1, {}},
        {"complete", true, [] { Complete(0x1003F, 1, 29); }, 0, {0x1003F, 1, 29, L"", L""}},
        {"hotkey 0 means none", true, [] { Complete(0, 0, 0); }, 0, {0, 0, 0, L"", L""}},
        {"hotkey missing", true, [] { Complete(0x1003F, 1, 29); DeleteValue(Root, HotkeyValue); }, 1, {}},
        {"success missing", true, [] { Complete(0x1003F, 1, 29); DeleteValue(Root, SuccessSoundValue); }, 1, {}},
        {"failure missing", true, [] { Complete(0x1003F, 1, 29); DeleteValue(Root, FailureSoundValue); }, 1, {}},
        {"hotkey as text", true, [] { Complete(0, 1, 29); WriteTextValue(Root, HotkeyValue, L"65582"); }, 1, {}},
        {"success as qword", true,
         [] {
             Complete(0x1003F, 1, 29);
             // Value 1 is a valid code, so only the REG_QWORD type rejects the set.
             const int64_t one = 1;
             WriteRawValue(Root, SuccessSoundValue, REG_QWORD, &one, sizeof one);
         },
         1, {}},
        {"success 31", true, [] { Complete(0x1003F, 31, 29); }, 1, {}},
        {"failure negative", true, [] { Complete(0x1003F, 1, -1); }, 1, {}},
        {"success far negative", true, [] { Complete(0x1003F, INT32_MIN, 29); }, 1, {}},
        {"hotkey -1 from a table mark", true, [] { Complete(-1, 1, 29); }, 1, {}},
        {"hotkey -2 from a table mark", true, [] { Complete(-2, 1, 29); }, 1, {}},
        {"hotkey no table has", true, [] { Complete(0x1003A, 1, 29); }, 1, {}},
        {"current-only hotkey, legacy host", false, [] { Complete(0x7005E, 1, 29); }, 1, {}},
        {"current-only hotkey, current host", true, [] { Complete(0x7005E, 1, 29); }, 0, {0x7005E, 1, 29, L"", L""}},
        {"legacy-only hotkey, current host", true, [] { Complete(0x1C, 1, 29); }, 1, {}},
        {"legacy-only hotkey, legacy host", false, [] { Complete(0x1C, 1, 29); }, 0, {0x1C, 1, 29, L"", L""}},
        {"success 30, name deleted", true, [] { Complete(0x1003F, 30, 29); }, 0, {0x1003F, 1, 29, L"", L""}},
        {"failure 30, name deleted", true, [] { Complete(0x1003F, 1, 30); }, 0, {0x1003F, 1, 29, L"", L""}},
        {"success 30, empty name", true,
         [] { Complete(0x1003F, 30, 29); WriteTextValue(Root, SuccessFileValue, L""); },
         0, {0x1003F, 1, 29, L"", L""}},
        {"success 30, name of another type", true,
         [] {
             Complete(0x1003F, 30, 29);
             // sizeof counts the terminator, so the name is well formed. Only its REG_EXPAND_SZ
             // type makes the load treat it as absent.
             const wchar_t name[] = L"C:\\a.wav";
             WriteRawValue(Root, SuccessFileValue, REG_EXPAND_SZ, name, sizeof name);
         },
         0, {0x1003F, 1, 29, L"", L""}},
        {"both files", true,
         [] { WriteSettingsValues(Root, 0x1003F, 30, 30, L"C:\\s.wav", L"C:\\f.wav"); },
         0, {0x1003F, 30, 30, L"C:\\s.wav", L"C:\\f.wav"}},
        {"a name beside a code that is not 30 is ignored", true,
         [] { WriteSettingsValues(Root, 0x1003F, 1, 29, L"C:\\s.wav", L"C:\\f.wav"); },
         0, {0x1003F, 1, 29, L"", L""}},
        {"name of 1023 characters", true,
         [path1023] { WriteSettingsValues(Root, 0x1003F, 30, 29, path1023); },
         0, {0x1003F, 30, 29, path1023, L""}},
        {"name of 1024 characters is treated as absent", true,
         [path1024] { WriteSettingsValues(Root, 0x1003F, 30, 29, path1024); },
         0, {0x1003F, 1, 29, L"", L""}},
        {"name of 5000 characters is treated as absent", true,
         [] { WriteSettingsValues(Root, 0x1003F, 1, 30, L"", Repeat(L'x', 5000)); },
         0, {0x1003F, 1, 29, L"", L""}},
        {"name stored without its terminator", true,
         [] { Complete(0x1003F, 30, 29); WriteUnterminated(SuccessFileValue, L"C:\\a.wav"); },
         0, {0x1003F, 30, 29, L"C:\\a.wav", L""}},
        {"1023 characters without a terminator", true,
         [path1023] { Complete(0x1003F, 30, 29); WriteUnterminated(SuccessFileValue, path1023); },
         0, {0x1003F, 30, 29, path1023, L""}},
        {"failure name stored without its terminator", true,
         [] { Complete(0x1003F, 1, 30); WriteUnterminated(FailureFileValue, L"D:\\f.wav"); },
         0, {0x1003F, 1, 30, L"", L"D:\\f.wav"}},
        {"success name of zero bytes", true,
         [] { Complete(0x1003F, 30, 29); WriteUnterminated(SuccessFileValue, L""); },
         0, {0x1003F, 1, 29, L"", L""}},
        {"failure name of zero bytes", true,
         [] { Complete(0x1003F, 1, 30); WriteUnterminated(FailureFileValue, L""); },
         0, {0x1003F, 1, 29, L"", L""}},
        {"1024 characters without a terminator", true,
         [path1024] { Complete(0x1003F, 30, 29); WriteUnterminated(SuccessFileValue, path1024); },
         0, {0x1003F, 1, 29, L"", L""}},
        {"hotkey of two bytes", true,
         [] {
             Complete(0x1003F, 1, 29);
             // The type is right, but the two-byte size alone rejects the whole set.
             const uint16_t code = 0x3F;
             WriteRawValue(Root, HotkeyValue, REG_DWORD, &code, sizeof code);
         },
         1, {}},
        {"sound of eight bytes", true,
         [] {
             Complete(0x1003F, 1, 29);
             // Eight bytes under REG_DWORD are rejected just like two.
             const uint64_t code = 1;
             WriteRawValue(Root, SuccessSoundValue, REG_DWORD, &code, sizeof code);
         },
         1, {}},
    };
    // clang-format on
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Deleting the key first means only this case's store is seen by the load.
        DeleteSettingsKey(Root);
        c.store();
        UseCurrentKeyTable = c.current;
        // Before's sound codes 13 and 14 differ from the defaults, so a rejected load (Before
        // kept) can be told apart from a fallback to defaults.
        Apply(Before);
        EXPECT_EQ(c.result, LoadSettings(Root));
        EXPECT_EQ(c.result == 0 ? c.after : Before, Current()) << Describe(Current());
    }
}

TEST_F(SettingsTest, SoundCodesWithoutNamesPassTheRangeCheck) {
    // Code 30 is skipped because without a file name it falls back to the default. Codes 0 to 29
    // must load as stored with no name.
    for (int32_t code = 0; code <= 30; ++code) {
        if (code == 30) continue;
        DeleteSettingsKey(Root);
        Complete(0x1002E, code, code);
        Apply(Before);
        EXPECT_EQ(0, LoadSettings(Root)) << code;
        EXPECT_EQ((Snapshot{0x1002E, code, code, L"", L""}), Current()) << code;
    }
}

// Windows hands back a REG_SZ of exactly the buffer's size as it is stored,
// with no room for a terminator; Wine asks for two more bytes instead. This
// stands in for Windows' answer for one value.
std::wstring FullSizeName;
decltype(&RegQueryValueExW) RealQueryValue = nullptr;

// Only the success file name is answered here; every other value goes to the real function. The
// registry holds no such value in this test, so this function alone supplies it.
LSTATUS WINAPI QueryAsWindows(HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size) {
    if (lstrcmpW(name, SuccessFileValue) != 0) return RealQueryValue(key, name, reserved, type, data, size);
    const auto bytes = static_cast<DWORD>(FullSizeName.size() * sizeof(wchar_t));
    *type = REG_SZ;
    // A buffer smaller than the name gets ERROR_MORE_DATA and the needed size: 1024 characters
    // need 2048 bytes.
    if (*size < bytes) {
        *size = bytes;
        return ERROR_MORE_DATA;
    }
    // Exactly the name's bytes are copied and no terminator is added, so the reader must find the
    // end by itself.
    std::copy_n(reinterpret_cast<const BYTE*>(FullSizeName.data()), bytes, data);
    *size = bytes;
    return ERROR_SUCCESS;
}

TEST_F(SettingsTest, AFullSizeNameIsReadUpToItsFirstNul) {
    const struct {
        std::wstring stored;  // exactly 1024 characters
        Snapshot after;
    } cases[] = {
        {std::wstring(L"C:\\a.wav\0", 9) + std::wstring(1015, L'x'), {0x1003F, 30, 29, L"C:\\a.wav", L""}},
        {std::wstring(1024, L'x'), {0x1003F, 1, 29, L"", L""}},
    };
    const ImportHook hook(GetModuleHandleW(nullptr), "advapi32.dll", "RegQueryValueExW",
                          reinterpret_cast<void*>(&QueryAsWindows));
    RealQueryValue = hook.originalAs<decltype(RealQueryValue)>();
    ASSERT_NE(nullptr, RealQueryValue);
    // The numbers are written once because they stay the same in both cases; only the name
    // answered by the hook changes.
    Complete(0x1003F, 30, 29);
    for (const auto& c : cases) {
        ASSERT_EQ(1024u, c.stored.size());
        FullSizeName = c.stored;
        Apply(Before);
        EXPECT_EQ(0, LoadSettings(Root));
        EXPECT_EQ(c.after, Current()) << Describe(Current());
    }
}

// ---- Access rights and closing ---------------------------------------------

TEST_F(SettingsTest, KeysAreOpenedWithTheRightAccessAndAlwaysClosed) {
    WatchedCalls watched(GetModuleHandleW(nullptr));
    const CallCounts& calls = watched.counts();

    // Read-only access, so a user without write rights to HKLM can load.
    EXPECT_EQ(1, LoadSettings(HKEY_LOCAL_MACHINE));
    // No key was saved, so the load returns 1 without any key left open, and nothing needs
    // closing.
    EXPECT_EQ(0, calls.keysOpened);
    EXPECT_EQ(0, calls.keysClosed);

    Apply({0x1003F, 30, 29, L"C:\\s.wav", L""});
    watched.reset();
    ASSERT_EQ(0, SaveSettings(HKEY_LOCAL_MACHINE));
    // The create call must request exactly this access mask with the non-volatile option, and the
    // key must be closed once after the five writes.
    EXPECT_EQ(static_cast<REGSAM>(0x2001F), calls.createAccess);
    EXPECT_EQ(static_cast<DWORD>(REG_OPTION_NON_VOLATILE), calls.createOptions);
    EXPECT_EQ(1, calls.keysOpened);
    EXPECT_EQ(1, calls.keysClosed);

    // Code 30 loads because the save above stored a success file; 31 is out of range. The key must
    // be opened read-only and closed once on both the accepting and the rejecting path.
    for (const int32_t success : {30, 31}) {  // a set that loads, one that is rejected
        WriteNumberValue(HKEY_LOCAL_MACHINE, SuccessSoundValue, success);
        watched.reset();
        EXPECT_EQ(success == 30 ? 0 : 1, LoadSettings(HKEY_LOCAL_MACHINE));
        EXPECT_EQ(static_cast<REGSAM>(KEY_READ), calls.openAccess);
        EXPECT_EQ(1, calls.keysOpened);
        EXPECT_EQ(1, calls.keysClosed);
    }
}

// ---- Save failures, driven through the registry imports ----------------

std::map<std::wstring, LSTATUS> FailingWrites;
std::vector<std::wstring> Written;
decltype(&RegSetValueExW) RealSetValue = nullptr;

// The name is recorded before any failure is decided, so the order check also covers failed
// writes. A failing name returns its code without calling the real function, so that value stays
// absent.
LSTATUS WINAPI FailSomeWrites(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size) {
    Written.emplace_back(name);
    const auto failing = FailingWrites.find(name);
    if (failing != FailingWrites.end()) return failing->second;
    return RealSetValue(key, name, reserved, type, data, size);
}

LSTATUS WINAPI RefuseToCreate(HKEY, LPCWSTR, DWORD, LPWSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES, PHKEY, LPDWORD) {
    return ERROR_ACCESS_DENIED;
}

TEST_F(SettingsTest, AKeyThatCannotBeCreatedWritesNothing) {
    const ImportHook hook(GetModuleHandleW(nullptr), "advapi32.dll", "RegCreateKeyExW",
                          reinterpret_cast<void*>(&RefuseToCreate));
    ASSERT_NE(nullptr, hook.original());
    // The creation error is returned as is, and no value is written without a key.
    EXPECT_EQ(ERROR_ACCESS_DENIED, SaveSettings(HKEY_LOCAL_MACHINE));
    EXPECT_FALSE(ReadValue(HKEY_LOCAL_MACHINE, HotkeyValue).present);
}

// When several writes fail, the result is the error of the last failure in write order. For
// example, DISK_FULL on the failure file beats ACCESS_DENIED on the hotkey because the failure
// file is written last.
TEST_F(SettingsTest, AFailedWriteIsReportedAndTheOthersAreStillWritten) {
    struct Case {
        std::map<std::wstring, LSTATUS> failing;
        int result;
    };
    const Case cases[] = {
        {{{HotkeyValue, ERROR_ACCESS_DENIED}}, ERROR_ACCESS_DENIED},
        {{{HotkeyValue, ERROR_ACCESS_DENIED}, {SuccessSoundValue, ERROR_INVALID_PARAMETER}}, ERROR_INVALID_PARAMETER},
        {{{SuccessSoundValue, ERROR_INVALID_PARAMETER}, {FailureSoundValue, ERROR_OUTOFMEMORY}}, ERROR_OUTOFMEMORY},
        {{{FailureSoundValue, ERROR_OUTOFMEMORY}, {SuccessFileValue, ERROR_WRITE_FAULT}}, ERROR_WRITE_FAULT},
        {{{FailureFileValue, ERROR_DISK_FULL}, {HotkeyValue, ERROR_ACCESS_DENIED}}, ERROR_DISK_FULL},
    };
    const ImportHook hook(GetModuleHandleW(nullptr), "advapi32.dll", "RegSetValueExW",
                          reinterpret_cast<void*>(&FailSomeWrites));
    RealSetValue = hook.originalAs<decltype(RealSetValue)>();
    ASSERT_NE(nullptr, RealSetValue);
    for (const Case& c : cases) {
        // Deleting the key first means any value found afterwards was written by this case's save,
        // not an earlier one.
        DeleteSettingsKey(HKEY_CURRENT_USER);
        FailingWrites = c.failing;
        Written.clear();
        Apply({0x1003F, 30, 30, L"C:\\s.wav", L"C:\\f.wav"});
        EXPECT_EQ(c.result, SaveSettings(HKEY_CURRENT_USER));
        const std::vector<std::wstring> order = {HotkeyValue, SuccessSoundValue, FailureSoundValue, SuccessFileValue,
                                                 FailureFileValue};
        EXPECT_EQ(order, Written);
        for (const std::wstring& name : order) {
            SCOPED_TRACE(Visible(name));
            // A value must be present exactly when its write was not made to fail. This shows that
            // one failure does not stop the later writes.
            EXPECT_EQ(!c.failing.contains(name), ReadValue(HKEY_CURRENT_USER, name.c_str()).present);
        }
    }
    // Leaves no failing names in the global map for any later use of FailSomeWrites.
    FailingWrites.clear();
}

}  // namespace
