// The plug-in frame: the record the host reads, host-version detection, the
// error prefix, and what the built clavonet.dll exports, imports and carries.
#include "keys/key_tables.h"
#include "plugin/plugin.h"
#include "reference/texts.h"
#include "tests/support/loaded_plugin.h"
#include "tests/support/utf16.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// ---- The plug-in record, read from the loaded DLL -------------------------

template <typename T> T FieldAt(const void* record, size_t offset) {
    // Copies the bytes instead of casting the pointer, so a field can be read at any offset
    // without alignment or type-aliasing requirements on the record.
    T value;
    std::memcpy(&value, static_cast<const char*>(record) + offset, sizeof value);
    return value;
}

// Reads the record that GetPluginInfo returns as raw bytes at fixed offsets. Six text pointers sit
// at 0 to 40, eight bytes apart. Three 32-bit numbers follow at 48, 52 and 56, then 20 zero bytes
// from 60, making 80 bytes in all. These offsets only fit a build whose pointers are eight bytes
// wide.
TEST(PluginRecord, FieldsStandAtTheirOffsets) {
    ASSERT_NE(nullptr, Shipped().GetPluginInfo);
    const void* record = Shipped().GetPluginInfo();
    ASSERT_NE(nullptr, record);

    const reference::PluginIdentity& expected = reference::Identity;
    const struct {
        size_t offset;
        const char16_t* text;
    } texts[] = {
        {0, expected.name},     {8, expected.author},       {16, expected.email},
        {24, expected.webPage}, {32, expected.description}, {40, expected.implements},
    };
    // Each pointer must be non-null before its text is compared, and the offset in the message
    // tells which field failed.
    for (const auto& field : texts) {
        const auto* text = FieldAt<const wchar_t*>(record, field.offset);
        ASSERT_NE(nullptr, text) << "offset " << field.offset;
        EXPECT_TEXT_EQ(Wide(field.text), text) << "offset " << field.offset;
    }
    EXPECT_EQ(expected.major, FieldAt<int32_t>(record, 48));
    EXPECT_EQ(expected.minor, FieldAt<int32_t>(record, 52));
    EXPECT_EQ(expected.build, FieldAt<int32_t>(record, 56));
    // The 20 bytes after the build number, up to offset 80, must all be zero.
    const std::vector<char> zeros(20, 0);
    EXPECT_EQ(0, std::memcmp(static_cast<const char*>(record) + 60, zeros.data(), zeros.size()));
}

// Copies the first record's 80 bytes before calling again, which shows that the second call
// returns the same address and leaves the contents as they were.
TEST(PluginRecord, RepeatedCallsReturnTheSameRecord) {
    const void* first = Shipped().GetPluginInfo();
    std::vector<char> before(static_cast<const char*>(first), static_cast<const char*>(first) + 80);
    const void* second = Shipped().GetPluginInfo();
    EXPECT_EQ(first, second);
    EXPECT_EQ(0, std::memcmp(before.data(), second, before.size()));
}

// Shutdown is called twice to show that a repeated shutdown still returns 0.
TEST(PluginRecord, ShutdownReturnsZero) {
    EXPECT_EQ(0, Shipped().ShutdownPlugin());
    EXPECT_EQ(0, Shipped().ShutdownPlugin());
}

// ---- Host version -------------------------------------------------------

class HostVersionTest : public HostFixture {};

// Each case writes _4ver, sets HostVersion to -5 and sets UseCurrentKeyTable to the opposite of
// its expected value, so a detection that leaves either untouched fails. Versions 8 through 100
// are kept, while 7, 101, text, a minus sign and empty input give 0. A value of 24 or more selects
// the current table, and "24.00", leading blanks and "+" still read as numbers. "4294967320" is
// 2^32 + 24: a reading that wrapped to 32 bits would yield 24 and the current table, but 0 is
// expected.
TEST_F(HostVersionTest, VersionTextSelectsTheGeneration) {
    struct Case {
        const wchar_t* text;
        int version;
        bool current;
    };
    // clang-format off
    const Case cases[] = {
        {L"7", 0, false},     {L"101", 0, false},  {L"abc", 0, false}, {L"", 0, false},
        {L"8", 8, false},     {L"23", 23, false},  {L"24", 24, true},  {L"100", 100, true},
        {L"24.00", 24, true}, {L"  30", 30, true}, {L"+25", 25, true}, {L"-24", 0, false},
        {L"99999999999999999999", 0, false}, {L"4294967320", 0, false},  // 2^32 + 24 must not wrap to 24
        {L"-4294967272", 0, false},
        {L"30", 30, true},  // a range error before is forgotten
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(Visible(c.text));
        SetVariable(L"_4ver", c.text);
        HostVersion = -5;
        UseCurrentKeyTable = !c.current;
        // DetectHostVersion reads the variable just set and writes both globals checked below.
        DetectHostVersion();
        EXPECT_EQ(c.version, HostVersion);
        EXPECT_EQ(c.current, UseCurrentKeyTable);
    }
}

// ---- Error prefix ------------------------------------------------------

class ErrorPrefixTest : public HostFixture {};

// Outside a batch file the prefix is the plug-in name alone, written to the error stream, and
// standard output stays empty.
TEST_F(ErrorPrefixTest, OutsideABatchFileOnlyThePluginName) {
    WriteErrorPrefix();
    EXPECT_TEXT_EQ(L"Clavonet plugin: ", Err());
    EXPECT_TEXT_EQ(L"", Out());
}

// Inside a batch file the prefix adds the file name, the line number in brackets and two blanks.
TEST_F(ErrorPrefixTest, InsideABatchFileItsNameAndLine) {
    EnterBatchFile(L"C:\\scripts\\setup.btm", L"12");
    WriteErrorPrefix();
    EXPECT_TEXT_EQ(L"Clavonet plugin: C:\\scripts\\setup.btm [12]  ", Err());
    EXPECT_TEXT_EQ(L"", Out());
}

// The prefix here runs past 5000 characters. The host's expansion capacity is raised to 8192 for
// this one call, then set back to 0 so later tests start from that setting.
TEST_F(ErrorPrefixTest, ALongBatchFileNameFitsTheLargerBuffer) {
    const std::wstring name = L"C:\\" + std::wstring(5000, L'n') + L".btm";
    EnterBatchFile(name, L"7");
    StandinSetExpansionCapacity(8192);
    WriteErrorPrefix();
    StandinSetExpansionCapacity(0);
    EXPECT_TEXT_EQ(L"Clavonet plugin: " + name + L" [7]  ", Err());
}

// The name carries printf conversions, %n among them. It must come out character for character,
// which holds only if it is passed as data and never as a format string.
TEST_F(ErrorPrefixTest, BatchFileNameIsWrittenLiterally) {
    EnterBatchFile(L"C:\\odd\\%s%n%d%%.btm", L"3");
    SetVariable(L"_batch", L"2");  // any first character but "0" means a batch file runs
    WriteErrorPrefix();
    EXPECT_TEXT_EQ(L"Clavonet plugin: C:\\odd\\%s%n%d%%.btm [3]  ", Err());
}

// A host that fills the whole 8192-character buffer with the batch file's
// name and line, with no terminator: the prefix is read up to the buffer's
// last character and no further.
int FillWithoutTerminator(wchar_t* buffer, int /*recursive*/) {
    // Answers the "%_batch" query with "1", so the plug-in sees a batch file running. Every other
    // expansion is filled with 8192 'n' characters and no terminator.
    if (lstrcmpW(buffer, L"%_batch") == 0) {
        lstrcpyW(buffer, L"1");
    } else {
        for (int i = 0; i < 8192; ++i) buffer[i] = L'n';
    }
    return 0;
}

TEST_F(ErrorPrefixTest, AHostThatFillsTheWholeBufferIsReadNoFurther) {
    // Replaces the test program's import of ExpandVariables from TakeCmd.dll with
    // FillWithoutTerminator. The assertion on original() stops the test when there was no such
    // import to replace.
    const ImportHook hook(GetModuleHandleW(nullptr), "TakeCmd.dll", "ExpandVariables",
                          reinterpret_cast<void*>(&FillWithoutTerminator));
    ASSERT_NE(nullptr, hook.original());
    WriteErrorPrefix();
    // The result is 8191 characters: the prefix stops one short of the 8192-character buffer, so
    // the last slot, which holds no terminator here, is never read.
    EXPECT_TEXT_EQ(L"Clavonet plugin: " + std::wstring(8191, L'n'), Err());
}

// ---- The built file ----------------------------------------------------

template <typename T> const T* At(HMODULE module, DWORD rva) {
    // A loaded module's handle is its base address, so adding an RVA gives a pointer into the
    // mapped image.
    return reinterpret_cast<const T*>(reinterpret_cast<const BYTE*>(module) + rva);
}

// Follows e_lfanew from the DOS header to the NT headers and returns the data directory entry at
// the given index.
const IMAGE_DATA_DIRECTORY& Directory(HMODULE module, int which) {
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(module);
    const auto* nt = At<IMAGE_NT_HEADERS>(module, static_cast<DWORD>(dos->e_lfanew));
    return nt->OptionalHeader.DataDirectory[which];
}

// Collects the names in the export name table. Each filled address slot that no name ordinal
// points at adds one placeholder entry, so an export reachable by ordinal alone makes the set
// differ from any list of real names.
std::set<std::string> ExportNames(HMODULE module) {
    std::set<std::string> names;
    const IMAGE_DATA_DIRECTORY& directory = Directory(module, IMAGE_DIRECTORY_ENTRY_EXPORT);
    // A module without an export directory yields an empty set.
    if (!directory.VirtualAddress) return names;
    const auto* exports = At<IMAGE_EXPORT_DIRECTORY>(module, directory.VirtualAddress);
    // Every export has a name: none is reachable by ordinal alone. A slot of
    // the address table that holds no address is no export (lld leaves the
    // slot of ordinal 0 empty).
    const auto* functionRvas = At<DWORD>(module, exports->AddressOfFunctions);
    const auto* nameOrdinals = At<WORD>(module, exports->AddressOfNameOrdinals);
    for (DWORD slot = 0; slot < exports->NumberOfFunctions; ++slot) {
        // A slot counts as named when any entry of the name-ordinal table equals its index.
        if (functionRvas[slot] && std::count(nameOrdinals, nameOrdinals + exports->NumberOfNames, slot) == 0) {
            names.insert("(an export without a name)");
        }
    }
    const auto* nameRvas = At<DWORD>(module, exports->AddressOfNames);
    // Each name entry is the RVA of a NUL-terminated string, and the set ignores their order.
    for (DWORD i = 0; i < exports->NumberOfNames; ++i) names.insert(At<char>(module, nameRvas[i]));
    return names;
}

// Imported function names by DLL name, the DLL names in lower case.
std::vector<std::pair<std::string, std::set<std::string>>> Imports(HMODULE module) {
    // Walks the import descriptors up to the one whose Name is 0, which ends the table, and walks
    // each descriptor's original thunks up to the zero entry. Ordinal imports are recorded as "N
    // (by ordinal)", a text that matches no host function name.
    std::vector<std::pair<std::string, std::set<std::string>>> imports;
    const IMAGE_DATA_DIRECTORY& directory = Directory(module, IMAGE_DIRECTORY_ENTRY_IMPORT);
    for (const auto* entry = At<IMAGE_IMPORT_DESCRIPTOR>(module, directory.VirtualAddress); entry->Name; ++entry) {
        std::string dll = At<char>(module, entry->Name);
        // DLL names are lowered so the checks below compare against lower-case names, whatever
        // case the image stores.
        for (char& c : dll) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
        std::set<std::string> functions;
        for (const auto* thunk = At<IMAGE_THUNK_DATA>(module, entry->OriginalFirstThunk); thunk->u1.AddressOfData;
             ++thunk) {
            if (IMAGE_SNAP_BY_ORDINAL(thunk->u1.Ordinal)) {
                functions.insert(std::to_string(IMAGE_ORDINAL(thunk->u1.Ordinal)) + " (by ordinal)");
                continue;
            }
            // A name import's AddressOfData is the RVA of an IMAGE_IMPORT_BY_NAME, whose Name
            // follows its hint.
            functions.insert(reinterpret_cast<const char*>(
                At<IMAGE_IMPORT_BY_NAME>(module, static_cast<DWORD>(thunk->u1.AddressOfData))->Name));
        }
        imports.emplace_back(dll, functions);
    }
    return imports;
}

// Compares whole sets, so an extra name, a missing one or an export without a name all fail.
TEST(BuiltDll, ExportsExactlyTheSevenEntryPoints) {
    ASSERT_NE(nullptr, Shipped().module);
    const std::set<std::string> expected = {
        "GetPluginInfo", "InitializePlugin", "ShutdownPlugin", "key", "clavonet", "Usage", "Help"};
    EXPECT_EQ(expected, ExportNames(Shipped().module));
}

// Every import from takecmd.dll must be one of the eight host functions. Every other DLL must be a
// listed system DLL or an API set whose name starts with "api-ms-win-"; rfind from position 0
// tests only that prefix. At least one host import is required.
TEST(BuiltDll, ImportsOnlySystemDllsAndTheHostFunctions) {
    const std::set<std::string> system = {"kernel32.dll", "user32.dll", "advapi32.dll", "winmm.dll", "msvcrt.dll"};
    const std::set<std::string> hostFunctions = {"Printf",          "Qprintf",       "QPuts",       "CrLf",
                                                 "ExpandVariables", "QueryTrueName", "QueryIsFile", "honk"};
    bool importsHost = false;
    for (const auto& [dll, functions] : Imports(Shipped().module)) {
        if (dll == "takecmd.dll") {
            importsHost = true;
            for (const std::string& function : functions) {
                EXPECT_TRUE(hostFunctions.contains(function)) << "TakeCmd.dll offers no " << function;
            }
        } else {
            EXPECT_TRUE(system.contains(dll) || dll.rfind("api-ms-win-", 0) == 0) << "imports " << dll;
        }
    }
    EXPECT_TRUE(importsHost);
}

TEST(BuiltDll, VersionResourceSays1_0_5_3) {
    const std::wstring path = ProgramFolder() + L"clavonet.dll";
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, block.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(MAKELONG(0, 1), fixed->dwFileVersionMS);
    EXPECT_EQ(MAKELONG(3, 5), fixed->dwFileVersionLS);
    EXPECT_EQ(MAKELONG(0, 1), fixed->dwProductVersionMS);
    EXPECT_EQ(MAKELONG(3, 5), fixed->dwProductVersionLS);
    wchar_t* text = nullptr;
    // 040904B0 names the U.S. English, Unicode string table, and the text versions there must
    // match the numeric ones.
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\StringFileInfo\\040904B0\\FileVersion",
                               reinterpret_cast<void**>(&text), &length));
    EXPECT_TEXT_EQ(L"1.0.5.3", text);
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\StringFileInfo\\040904B0\\ProductVersion",
                               reinterpret_cast<void**>(&text), &length));
    EXPECT_TEXT_EQ(L"1.0.5.3", text);
}

TEST(BuiltDll, ManifestAsksForTheInvokersLevel) {
    const HMODULE module = Shipped().module;
    // Looks up resource type 24, RT_MANIFEST, with ID 2, the ID a DLL's manifest uses. The
    // manifest data has no terminator, so the string is built from the resource size.
    const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(2), MAKEINTRESOURCEW(24));
    ASSERT_NE(nullptr, found);
    const char* data = static_cast<const char*>(LockResource(LoadResource(module, found)));
    const std::string manifest(data, SizeofResource(module, found));
    EXPECT_NE(std::string::npos, manifest.find("requestedExecutionLevel level=\"asInvoker\""));
}

}  // namespace
