// The stack cookie of the shipped DLL and of overflow_demo.dll, a test-only
// DLL built with the same mitigations (CMakeLists.txt): loading either maps
// no module but itself, the cookie is seeded anew at each load and is never
// a fixed value, and a smashed cookie ends the process before the function
// returns (overflow_run.exe, in a process of its own).
#include "plugin/stack_cookie.h"
#include "standin/program_folder.h"
#include "tests/support/loader_notifications.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

const wchar_t* const CookieDlls[] = {L"clavonet.dll", L"overflow_demo.dll"};

// A DLL mapped as an image for reading only: its sections lie at their
// addresses relative to the base, and none of its code runs.
class MappedImage {
public:
    explicit MappedImage(const std::wstring& path)
        : handle_(LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
    ~MappedImage() {
        if (handle_) FreeLibrary(handle_);
    }
    MappedImage(const MappedImage&) = delete;
    MappedImage& operator=(const MappedImage&) = delete;

    // The image's first byte; null when it could not be mapped. The handle
    // of a resource image has its low bits set.
    const unsigned char* base() const {
        return reinterpret_cast<const unsigned char*>(reinterpret_cast<uintptr_t>(handle_) & ~uintptr_t{3});
    }
    const IMAGE_NT_HEADERS64* headers() const {
        const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base());
        return reinterpret_cast<const IMAGE_NT_HEADERS64*>(base() + dos->e_lfanew);
    }

private:
    HMODULE handle_;
};

// The names of the DLLs the image imports from.
std::vector<std::wstring> ImportedDlls(const MappedImage& image) {
    std::vector<std::wstring> names;
    const IMAGE_DATA_DIRECTORY& directory = image.headers()->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (const auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(image.base() + directory.VirtualAddress);
         entry->Name; ++entry) {
        const auto* name = reinterpret_cast<const char*>(image.base() + entry->Name);
        names.emplace_back(name, name + lstrlenA(name));
    }
    return names;
}

// Where the image's writable sections hold the unseeded cookie, as offsets
// from the base: the cookie's own place, found without symbols or exports.
std::vector<DWORD> UnseededCookiePlaces(const MappedImage& image) {
    std::vector<DWORD> places;
    const IMAGE_NT_HEADERS64* headers = image.headers();
    const IMAGE_SECTION_HEADER* sections = IMAGE_FIRST_SECTION(headers);
    for (WORD i = 0; i < headers->FileHeader.NumberOfSections; ++i) {
        if (!(sections[i].Characteristics & IMAGE_SCN_MEM_WRITE)) continue;
        const DWORD size = std::min(sections[i].Misc.VirtualSize, sections[i].SizeOfRawData);
        for (DWORD at = 0; at + sizeof(uint64_t) <= size; at += sizeof(uint64_t)) {
            const DWORD place = sections[i].VirtualAddress + at;
            const auto* value = reinterpret_cast<const uint64_t*>(image.base() + place);
            if (*value == UnseededStackCookie) places.push_back(place);
        }
    }
    return places;
}

// Watches the loader while it lives: one line per module mapped
// ("loaded x.dll") or unmapped ("unloaded x.dll").
class LoaderWatch {
public:
    bool watching() const { return notifications_.Registered(); }
    // The lines since the last call.
    std::string take() {
        std::string lines;
        lines.swap(lines_);
        return lines;
    }

private:
    // Called under the loader lock: appends to the lines and nothing more.
    static void Notified(void* context, LoaderEvent event, const std::wstring& baseName, HMODULE /*base*/) {
        std::string& lines = static_cast<LoaderWatch*>(context)->lines_;
        lines += event == LoaderEvent::Loaded ? "loaded " : "unloaded ";
        for (const wchar_t c : baseName) {
            lines += static_cast<char>(c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c < 0x80 ? c : L'?');
        }
        lines += '\n';
    }

    std::string lines_;
    LoaderNotifications notifications_{&Notified, this};
};

std::string Narrow(const std::wstring& text) {
    return {text.begin(), text.end()};
}

// A DLL may run nothing at its attach that loads a module: its DllMain runs
// under the loader lock. With its static imports loaded beforehand, the
// load and the unload may map and unmap the DLL itself and nothing else.
TEST(StackCookie, LoadingMapsNoModuleButTheDllItself) {
    for (const wchar_t* name : CookieDlls) {
        SCOPED_TRACE(Narrow(name));
        const std::wstring path = ProgramFolder() + name;
        std::vector<std::wstring> imports;
        {
            const MappedImage image(path);
            ASSERT_NE(nullptr, image.base());
            imports = ImportedDlls(image);
        }
        ASSERT_FALSE(imports.empty());
        for (const std::wstring& import : imports) ASSERT_NE(nullptr, LoadLibraryW(import.c_str())) << Narrow(import);

        LoaderWatch watch;
        ASSERT_TRUE(watch.watching());
        const HMODULE module = LoadLibraryW(path.c_str());
        ASSERT_NE(nullptr, module);
        const std::string load = watch.take();
        FreeLibrary(module);
        EXPECT_EQ("loaded " + Narrow(name) + "\n", load);
        EXPECT_EQ("unloaded " + Narrow(name) + "\n", watch.take());
    }
}

// Each load draws a cookie of its own: never zero or the image's unseeded
// value, its lowest wide character zero, and its upper half unlike that of
// every other load (a counter or a clock alone would keep the upper half).
TEST(StackCookie, EachLoadSeedsACookieOfItsOwn) {
    constexpr int Loads = 6;
    for (const wchar_t* name : CookieDlls) {
        SCOPED_TRACE(Narrow(name));
        const std::wstring path = ProgramFolder() + name;
        std::vector<DWORD> places;
        {
            const MappedImage image(path);
            ASSERT_NE(nullptr, image.base());
            places = UnseededCookiePlaces(image);
        }
        ASSERT_EQ(1u, places.size()) << "places of the unseeded cookie in the image's writable sections";

        std::vector<uint64_t> cookies;
        for (int load = 0; load < Loads; ++load) {
            const HMODULE module = LoadLibraryW(path.c_str());
            ASSERT_NE(nullptr, module);
            cookies.push_back(*reinterpret_cast<const uint64_t*>(reinterpret_cast<const char*>(module) + places[0]));
            FreeLibrary(module);
            ASSERT_EQ(nullptr, GetModuleHandleW(path.c_str())) << "still loaded: the next load would not seed";
        }
        for (size_t i = 0; i < cookies.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "load " << i << ": cookie 0x" << std::hex << cookies[i]);
            EXPECT_NE(0u, cookies[i]);
            EXPECT_NE(UnseededStackCookie, cookies[i]);
            EXPECT_EQ(0u, cookies[i] & 0xFFFFu);
            for (size_t j = 0; j < i; ++j) EXPECT_NE(cookies[j] >> 32u, cookies[i] >> 32u) << "as load " << j;
        }
    }
}

struct Ended {
    DWORD exitCode = 0;
    std::string output;  // standard output and standard error
};

// Runs overflow_run.exe with the count; its output comes through a pipe.
Ended RunOverflow(int count) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    Ended ended;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return {~0UL, "no pipe"};
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    std::wstring command = L"\"" + ProgramFolder() + L"overflow_run.exe\" " + std::to_wstring(count);
    PROCESS_INFORMATION process{};
    const bool started =
        CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    CloseHandle(writeEnd);
    if (!started) {
        CloseHandle(readEnd);
        return {~0UL, "not started"};
    }
    char chunk[512];
    DWORD got = 0;
    while (ReadFile(readEnd, chunk, sizeof chunk, &got, nullptr) && got) ended.output.append(chunk, got);
    CloseHandle(readEnd);
    WaitForSingleObject(process.hProcess, 30000);
    GetExitCodeProcess(process.hProcess, &ended.exitCode);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return ended;
}

TEST(StackCookie, AnOverflowingCopyEndsTheProcessInsteadOfReturning) {
    struct Case {
        int count;
        DWORD exitCode;
        const char* output;
    };
    const Case cases[] = {
        // 15 characters and the terminator fill the 16 exactly: the call returns.
        {15, 0, "returned 15\r\n"},
        // Far past the buffer, over the saved registers and the return
        // address: the cookie's check fails before the return and ends the
        // process at once with STATUS_STACK_BUFFER_OVERRUN, running none of
        // overflow_run's own handlers, so it prints nothing. A handler that
        // returned would let the function return to the copied characters,
        // an access violation that overflow_run reports (exit code 70).
        {200, STATUS_STACK_BUFFER_OVERRUN, ""},
    };
    for (const Case& c : cases) {
        const Ended ended = RunOverflow(c.count);
        EXPECT_EQ(c.exitCode, ended.exitCode) << c.count << " characters: " << ended.output;
        EXPECT_EQ(c.output, ended.output) << c.count << " characters";
    }
}

}  // namespace
