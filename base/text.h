// Private to base/: the text helpers that only base/ itself calls.
#pragma once

#include "base/base.h"

// Changes a-z to A-Z in place.
void UpperCaseInPlace(wchar_t* text);
// The platform's character type (CT_CTYPE1: C1_SPACE, C1_ALPHA, ...) of a
// character above U+00FF; 0 when the platform cannot tell.
WORD PlatformCharacterType(wchar_t c);
