/*
 * Turns a Win32 error code into the system's message with trailing spaces and line breaks removed,
 * followed by the code in parentheses.
 */
#include "standin/shell/system_text.h"

#include <iterator>

std::wstring SystemErrorText(DWORD error) {
    wchar_t text[512] = {};
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK,
                       nullptr, error, 0, text, static_cast<DWORD>(std::size(text)), nullptr);
    // A failed FormatMessageW returns 0, so said is empty and only the code is returned.
    std::wstring said(text, length);
    while (!said.empty() && (said.back() == L' ' || said.back() == L'\r' || said.back() == L'\n')) said.pop_back();
    const std::wstring code = L"(error " + std::to_wstring(error) + L")";
    return said.empty() ? code : said + L" " + code;
}
