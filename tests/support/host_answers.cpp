#include "tests/support/host_answers.h"

#include "base/base.h"
#include "tests/support/utf16.h"

#include <vector>

std::u16string SystemText(uint32_t code) {
    wchar_t text[1024] = {};
    // FORMAT_MESSAGE_MAX_WIDTH_MASK folds the message onto one line. A zero length means the
    // system has no text, and that gives the empty string.
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK,
                       nullptr, code, 0, text, 1024, nullptr);
    return length ? Utf16(text) : std::u16string();
}

reference::SoundHost StandinSoundHost(const std::wstring& errorPrefix) {
    const auto trueName = [](const std::u16string& name) {
        std::vector<wchar_t> written(TrueNameCapacity, L'\0');
        QueryTrueName(Wide(name).c_str(), written.data());
        // The buffer starts as all NULs and is read as a C string, so the name ends at the first
        // NUL the host left and never runs past TrueNameCapacity.
        return Utf16(std::wstring(written.data(), written.size()).c_str());
    };
    const auto isFile = [](const std::u16string& name) { return QueryIsFile(Wide(name).c_str()) != 0; };
    return {trueName, isFile, Utf16(errorPrefix)};
}
