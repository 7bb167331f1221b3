// The host's functions that the plug-in calls back, and the key-event record
// the host passes to the key handler. The host's library is TakeCmd.dll; the
// plug-in links against its import library and ignores every return value.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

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
// Writes the full true path of name into out (32,768 characters, zero-filled
// by the caller); out stays empty when the name is not valid.
HOST_API int QueryTrueName(const wchar_t* name, wchar_t* out);
// Nonzero when name is an existing file.
HOST_API int QueryIsFile(const wchar_t* name);
// The host's error beep.
HOST_API void honk(void);
}

// The record the host hands to the key handler (64-bit layout). Only the
// fields named here are used; the others belong to the host.
struct KeyEventRecord {
    int32_t keyCode;           // written 0 to consume the keystroke
    uint8_t hostFields1[20];
    wchar_t* commandLine;      // the line being edited, NUL-terminated
    uint8_t hostFields2[16];
    wchar_t* keyName;          // hosts of version 24 and later; may be null
};
static_assert(offsetof(KeyEventRecord, keyCode) == 0);
static_assert(offsetof(KeyEventRecord, commandLine) == 24);
static_assert(offsetof(KeyEventRecord, keyName) == 48);

// Capacity of the plug-in's ordinary text buffers, terminator included.
constexpr int TextCapacity = 1024;
// Capacity of the buffer QueryTrueName may fill, terminator included.
constexpr int TrueNameCapacity = 32768;
