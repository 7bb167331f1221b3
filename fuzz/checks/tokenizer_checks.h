// TokenizeArguments held against the reference tokenizer on one text, from
// whatever ArgList holds: the result, every argument's place, length and
// exact text, every character of argbuf, the entries past argc, the
// overflow report. Shared by the fuzz target and the exhaustive check.
#pragma once

#include <string>

// ArgList as at load, all zero up to the end of argbuf; the bytes after
// argbuf guarded against any access.
void ResetArgumentList();

void CheckTokenize(const std::u16string& given);
// A null text: -1, nothing written, ArgList as it was.
void CheckTokenizeNull();
