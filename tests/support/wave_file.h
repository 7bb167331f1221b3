// WAVE files the tests play: a tone of a given length, written to disk.
#pragma once

#include <string>

// A square-wave tone of 16-bit mono PCM at 22,050 Hz lasting milliseconds,
// or silence of that length; false if the file could not be written.
bool WriteToneFile(const std::wstring& path, unsigned milliseconds, bool silent = false);
