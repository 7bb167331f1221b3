// Controls of the stand-in TakeCmd.dll for the stand-in shell and the tests:
// host variables, captured output and counters. A real host has none of
// these; the plug-in never calls them.
#pragma once

#ifndef STANDIN_API
#define STANDIN_API __declspec(dllimport)
#endif

extern "C" {
// Restores the variables of an interactive, current-generation host.
STANDIN_API void StandinResetVariables(void);
// Sets a host variable; a null or empty value removes it.
STANDIN_API void StandinSetVariable(const wchar_t* name, const wchar_t* value);
// The variable's value, or null when it is unset.
STANDIN_API const wchar_t* StandinGetVariable(const wchar_t* name);
// How many characters ExpandVariables may assume the caller's buffer holds;
// 0 restores the default of 1024 (or the text's own length, if longer).
STANDIN_API void StandinSetExpansionCapacity(int capacity);

// Starts (1) or stops (0) capturing standard output and standard error;
// both start and stop clear what was captured.
STANDIN_API void StandinCaptureOutput(int on);
// What was captured: 1 standard output, 2 standard error, 0 both in the
// order written. Valid until the next output or capture call.
STANDIN_API const wchar_t* StandinCapturedOutput(int stream);
STANDIN_API void StandinClearCapturedOutput(void);

// How often honk was called.
STANDIN_API int StandinHonkCount(void);
// How many conversions were met in a format that the host does not offer
// to plug-ins (anything but %s, %d, %u and %%).
STANDIN_API int StandinFormatFaults(void);
}
