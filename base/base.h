// The base every other part of the plug-in stands on: who the plug-in is,
// the host's functions and records, wide-text helpers, error output, and
// the templates of the scope owners of Win32 resources. Nothing here
// includes another folder.
#pragma once

#include "base/version.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>

// ---- Identity ---------------------------------------------------------------

inline constexpr wchar_t PluginName[] = L"Clavonet";
inline constexpr unsigned VersionMajor = CLAVONET_VERSION_MAJOR;
inline constexpr unsigned VersionMinor = CLAVONET_VERSION_MINOR;
inline constexpr unsigned VersionBuild = CLAVONET_VERSION_BUILD;
inline constexpr unsigned VersionRevision = CLAVONET_VERSION_REVISION;
inline constexpr wchar_t PlatformTag[] = L"x64";

// The plug-in's own module, kept at load; the built-in sound lives in it.
extern HMODULE PluginModule;

// Capacity of the plug-in's ordinary text buffers, terminator included.
inline constexpr int TextCapacity = 1024;
// Capacity of the buffer QueryTrueName may fill, terminator included.
inline constexpr int TrueNameCapacity = 32768;

// ---- The host ---------------------------------------------------------------
// The host's functions that the plug-in calls back, from its library
// TakeCmd.dll. The plug-in ignores every return value.

#ifndef HOST_API
#define HOST_API __declspec(dllimport)
#endif

extern "C" {
// Formatted text on standard output; the plug-in uses %s (wide) and %u.
HOST_API int Printf(const wchar_t* format, ...);
// Formatted text on a handle (always the standard-error handle); %s and %d.
HOST_API int Qprintf(HANDLE handle, const wchar_t* format, ...);
// Text on standard output, no line end added.
HOST_API int QPuts(const wchar_t* text);
// A line end on standard output.
HOST_API int CrLf(void);
// Replaces the host variables named in the buffer, in place. The plug-in's
// buffers hold 1024 characters (the error prefix's 8192); the second
// argument is always 1.
HOST_API int ExpandVariables(wchar_t* buffer, int recursive);
// Writes the full true path of name into trueName (32,768 characters,
// zero-filled by the caller); trueName stays empty when the name is not valid.
HOST_API int QueryTrueName(const wchar_t* name, wchar_t* trueName);
// Nonzero when name is an existing file.
HOST_API int QueryIsFile(const wchar_t* name);
// The host's error beep.
HOST_API void honk(void);
}

// The record the host hands to the key handler (64-bit layout). Only the
// fields named here are used; the others belong to the host.
struct KeyEventRecord {
    int32_t keyCode;  // written 0 to consume the keystroke
    uint8_t hostFields1[20];
    wchar_t* commandLine;  // the line being edited, NUL-terminated
    uint8_t hostFields2[16];
    wchar_t* keyName;  // hosts of version 24 and later; may be null
};
static_assert(offsetof(KeyEventRecord, keyCode) == 0);
static_assert(offsetof(KeyEventRecord, commandLine) == 24);
static_assert(offsetof(KeyEventRecord, keyName) == 48);

// ---- Wide text ----------------------------------------------------------------
// Case folding touches the ASCII letters only.

// Length of a NUL-terminated text, in characters.
int TextLength(const wchar_t* text);
// Copies text into a buffer of capacity characters, cutting it short if
// needed; the result is always terminated. Capacity 0 writes nothing.
void CopyBounded(wchar_t* out, int capacity, const wchar_t* text);
template <size_t Capacity> void CopyBounded(wchar_t (&out)[Capacity], const wchar_t* text) {
    CopyBounded(out, static_cast<int>(Capacity), text);
}
// Appends text to the terminated content of a buffer of capacity
// characters, cutting it short if needed. A buffer with no terminator
// inside its capacity is left as it is.
void AppendText(wchar_t* out, int capacity, const wchar_t* text);
template <size_t Capacity> void AppendText(wchar_t (&out)[Capacity], const wchar_t* text) {
    AppendText(out, static_cast<int>(Capacity), text);
}
// Appends value in decimal, with a '-' when it is negative, as AppendText.
void AppendDecimal(wchar_t* out, int capacity, int32_t value);
template <size_t Capacity> void AppendDecimal(wchar_t (&out)[Capacity], int32_t value) {
    AppendDecimal(out, static_cast<int>(Capacity), value);
}
// Whether the first count characters of text hold a NUL.
bool HasTerminator(const wchar_t* text, int count);
// Whole-text comparison, character for character.
bool TextEquals(const wchar_t* a, const wchar_t* b);
// A-Z folded to a-z; every other character as it is.
constexpr wchar_t FoldAscii(wchar_t c) {
    return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + (L'a' - L'A')) : c;
}
// Whole-text comparison with A-Z equal to a-z; constexpr, so that the
// tables' compile-time checks compare names as the lookups do.
constexpr bool EqualsIgnoringCase(const wchar_t* a, const wchar_t* b) {
    for (;; ++a, ++b) {
        if (FoldAscii(*a) != FoldAscii(*b)) return false;
        if (!*a) return true;
    }
}
// Whether text begins with prefix, with A-Z equal to a-z.
bool StartsWithIgnoringCase(const wchar_t* text, const wchar_t* prefix);
// Reads a decimal number as a C runtime's wcstol does: white space, a sign,
// then digits up to the first character that is not one. False when the
// number does not fit in 32 bits; value is then cut to the nearest limit.
bool ReadDecimal(const wchar_t* text, int32_t& value);
// U+0009-U+000D, U+0020, U+00A0 and, above U+00FF, the platform's spaces.
bool IsWhiteSpace(wchar_t c);
// A-Z, a-z, the Latin-1 letters and, above U+00FF, the platform's
// alphabetic, upper-case and lower-case characters.
bool IsLetter(wchar_t c);

// ---- Error output -------------------------------------------------------------
// Every error message goes to standard error after the prefix, on one line.

// The standard-error handle that every error message is written to.
HANDLE ErrorOutput();
// Writes "Clavonet plugin: " and, inside a batch file, its name and line.
void WriteErrorPrefix();
// The prefix, then message as plain text.
void ReportError(const wchar_t* message);
// The prefix, then format with text in its one "%s", exactly as given.
void ReportQuoted(const wchar_t* format, const wchar_t* text);
// The user's own argument, upper-cased in place, reported as ReportQuoted.
void ReportArgument(const wchar_t* format, wchar_t* argument);

// ---- Scope owners -------------------------------------------------------------
// Every registry key, global memory block, lock and open clipboard the
// plug-in takes is given back when its owner goes out of scope, so an early
// return can neither leak nor give back twice. Each owner is declared in one
// line, in the one file that takes its resource, from these templates:
// Owner<HKEY, RegCloseKey> closes a key with RegCloseKey.

// Holds a handle and calls Release on it at scope end, unless it was
// released or is null.
template <typename Handle, auto Release> class Owner {
public:
    Owner() = default;
    explicit Owner(Handle handle) : handle_(handle) {}
    ~Owner() { reset(); }
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != Handle{}; }
    // For functions that return the handle through a pointer.
    Handle* put() {
        reset();
        return &handle_;
    }
    // Gives up ownership: someone else frees the handle from now on.
    Handle release() {
        const Handle handle = handle_;
        handle_ = Handle{};
        return handle;
    }
    void reset() {
        if (handle_ != Handle{}) Release(handle_);
        handle_ = Handle{};
    }

private:
    Handle handle_{};
};

// Calls Call at scope end when it was made armed: for a resource that has
// no handle of its own, such as the open clipboard. Made by a factory that
// takes the resource and arms it only when that succeeded.
template <auto Call> class CallOnExit {
public:
    explicit CallOnExit(bool armed) : armed_(armed) {}
    ~CallOnExit() {
        if (armed_) Call();
    }
    CallOnExit(const CallOnExit&) = delete;
    CallOnExit& operator=(const CallOnExit&) = delete;

    explicit operator bool() const { return armed_; }

private:
    bool armed_;
};
