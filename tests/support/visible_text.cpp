/*
 * Renders wide text as ASCII for test messages. Printable ASCII passes through, while \r, \n, \t
 * and backslashes become two-character escapes.
 */
#include "tests/support/visible_text.h"

#include <cstdio>

std::string Visible(const std::wstring& text) {
    std::string out;
    for (const wchar_t c : text) {
        switch (c) {
        case L'\r': out += "\\r"; break;
        case L'\n': out += "\\n"; break;
        case L'\t': out += "\\t"; break;
        case L'\\': out += "\\\\"; break;
        default:
            if (c >= 0x20 && c < 0x7F) {
                out += static_cast<char>(c);
            } else {
                char escape[12];
                std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
                out += escape;
            }
        }
    }
    return out;
}
