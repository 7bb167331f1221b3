// Finding files of the source tree from a test program, also when it runs
// under Wine. (tests/data/ is read by reference/test_data.h.)
#pragma once

#include <string>

// The Windows path of a file given relative to the source tree, such as
// "sounds/success.wav". Under Wine a Unix source folder is
// reached through drive Z:.
std::wstring SourceTreePath(const char* relativePath);
