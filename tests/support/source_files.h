// Reading files of the source tree (expected outputs under tests/data) from
// a test program, also when it runs under Wine.
#pragma once

#include <string>
#include <vector>

// The Windows path of a file given relative to the source tree, such as
// "tests/data/hotkeys-current.txt". Under Wine a Unix source folder is
// reached through drive Z:.
std::wstring SourceTreePath(const char* relativePath);

// The UTF-8 file's lines as wide text, without their line ends ("\n" or
// "\r\n"); a last line end adds no empty line. Sets found to false and
// returns nothing when the file cannot be read.
std::vector<std::wstring> ReadSourceLines(const char* relativePath, bool& found);
