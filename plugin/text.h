// Wide-text helpers shared by every part of the plug-in. Case folding and
// upper-casing touch the ASCII letters only.
#pragma once

// Length of a NUL-terminated text, in characters.
int TextLength(const wchar_t* text);
// Copies text into a buffer of capacity characters, cutting it short if
// needed; the result is always terminated.
void CopyText(wchar_t* out, int capacity, const wchar_t* text);
// Appends text to the terminated content of a buffer of capacity characters,
// cutting it short if needed.
void AppendText(wchar_t* out, int capacity, const wchar_t* text);
// Whole-text comparison with A-Z equal to a-z.
bool EqualsIgnoringCase(const wchar_t* a, const wchar_t* b);
// Whether text begins with prefix, with A-Z equal to a-z.
bool StartsWithIgnoringCase(const wchar_t* text, const wchar_t* prefix);
// Changes a-z to A-Z in place.
void UpperCaseInPlace(wchar_t* text);
// U+0009-U+000D, U+0020, U+00A0 and, above U+00FF, the platform's spaces.
bool IsWhiteSpace(wchar_t c);
// A-Z, a-z, the Latin-1 letters and, above U+00FF, the platform's
// alphabetic, upper-case and lower-case characters.
bool IsLetter(wchar_t c);
