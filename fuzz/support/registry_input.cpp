/*
 * Builds a fake registry root from fuzzer bytes: its flags, injected failures and a number of
 * values of any type and data.
 */
#include "support/registry_input.h"

#include <iterator>

namespace {

constexpr int ValueNameCount = static_cast<int>(std::size(reference::SettingsValueNames));

std::u16string NameOf(uint8_t index) {
    // An index past the settings names gives a name the settings never use.
    return index < ValueNameCount ? std::u16string(reference::SettingsValueNames[index]) : u"Copy something else";
}

}  // namespace

// Makes size bytes of a path as UTF-16LE; an odd size leaves the last byte as 'x'. For size 40: 20
// units, with "C:\Sounds\" taking 10, and since 20 ≥ 14 the last four become ".wav", giving
// "C:\Sounds\aaaaaa.wav".
std::string MadePath(size_t size, bool terminated) {
    std::u16string path = u"C:\\Sounds\\" + std::u16string(size / 2, u'a');
    path.resize(size / 2);
    const std::u16string end = terminated ? std::u16string(u".wav\0", 5) : u".wav";
    if (path.size() >= end.size() + 10) path.replace(path.size() - end.size(), end.size(), end);
    std::string bytes(size, 'x');
    for (size_t i = 0; i < path.size(); ++i) {
        bytes[2 * i] = static_cast<char>(path[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(path[i] >> 8);
    }
    return bytes;
}

void ReadRegistryValues(FuzzInput& input, fake::RegistryRoot& root, int count) {
    for (int i = 0; i < count && !input.AtEnd(); ++i) {
        const uint8_t header = input.Byte();
        const DWORD type = input.Byte();
        const uint16_t size = input.Word();
        // In the header, bits 0-2 pick the name, bit 3 picks a made path over raw bytes, and bit 4
        // puts a NUL after ".wav".
        const std::string data = (header & 0x08) ? MadePath(size, (header & 0x10) != 0) : input.Bytes(size);
        reference::SetValue(root, {NameOf(header & 0x07), type, data});
    }
}

void ReadRegistryRoot(FuzzInput& input, fake::RegistryRoot& root) {
    const uint8_t flags = input.Byte();
    root.exists = (flags & 1) != 0;
    root.overflowFills = (flags & 8) != 0;
    // createStatus is read only when flag bit 2 is set; otherwise it keeps its existing value.
    if (flags & 2) root.createStatus = static_cast<int32_t>(input.Dword());
    if (flags & 4) {
        const uint8_t failing = input.Byte();
        for (uint8_t name = 0; name < ValueNameCount; ++name) {
            // Each set bit of failing attaches its own Dword status to that settings value's
            // writes.
            if (failing & 1 << name) root.failingWrites.emplace_back(NameOf(name), static_cast<int32_t>(input.Dword()));
        }
    }
    ReadRegistryValues(input, root, input.Byte());
}
