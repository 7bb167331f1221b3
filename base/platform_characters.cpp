// The platform's Unicode classification, for the characters above U+00FF
// that the text helpers cannot class from fixed tables.
#include "base/text.h"

WORD PlatformCharacterType(wchar_t c) {
    WORD type = 0;
    if (!GetStringTypeW(CT_CTYPE1, &c, 1, &type)) return 0;
    return type;
}
