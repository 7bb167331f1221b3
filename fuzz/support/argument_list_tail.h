#pragma once

// argbuf is the last member of ArgList, but the record's alignment leaves
// a few bytes after it that AddressSanitizer counts as part of ArgList.
// Poisons them, so that a write just past argbuf is reported as an overflow
// like any other. Once, before the first input.
void PoisonArgumentListTail();
