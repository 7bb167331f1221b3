// The few Win32 types, constants and functions that the plug-in's pure and
// host-facing code names, for a native build on Linux with -fshort-wchar.
// The functions are the fakes of fuzz/fake/; the values are Windows' own.
#pragma once

#include <cstdarg>
#include <cstdint>

static_assert(sizeof(wchar_t) == 2, "build with -fshort-wchar: Windows text is 16-bit");

// Every name here is Windows' own, spelled as windows.h spells it, and
// defined as windows.h defines it: a macro where the plug-in's code takes
// it for one (TRUE, HKEY_CURRENT_USER). So neither the project's naming
// rules nor its rule against macros apply to this file.
// NOLINTBEGIN(readability-identifier-naming, cppcoreguidelines-macro-usage)

#define WINAPI
#define FALSE 0
#define TRUE 1

using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;  // 32 bits, as on Windows, not Linux's unsigned long
using LONG = int32_t;
using BOOL = int;
using LSTATUS = LONG;
using REGSAM = DWORD;
using WCHAR = wchar_t;

using HANDLE = struct HandleObject*;
using HKEY = struct RegistryKeyObject*;
using HWND = struct WindowObject*;
using HGLOBAL = struct GlobalMemoryObject*;
using HMODULE = struct ModuleObject*;

#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000002u)))

inline constexpr DWORD STD_ERROR_HANDLE = static_cast<DWORD>(-12);

inline constexpr LSTATUS ERROR_SUCCESS = 0;
inline constexpr LSTATUS ERROR_FILE_NOT_FOUND = 2;
inline constexpr LSTATUS ERROR_ACCESS_DENIED = 5;
inline constexpr LSTATUS ERROR_INVALID_HANDLE = 6;
inline constexpr LSTATUS ERROR_INVALID_PARAMETER = 87;
inline constexpr LSTATUS ERROR_INSUFFICIENT_BUFFER = 122;
inline constexpr LSTATUS ERROR_MORE_DATA = 234;

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;
inline constexpr DWORD REG_DWORD_BIG_ENDIAN = 5;
inline constexpr DWORD REG_MULTI_SZ = 7;
inline constexpr DWORD REG_QWORD = 11;
inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;

inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_READ = 0x20019;

inline constexpr DWORD CT_CTYPE1 = 1;
inline constexpr WORD C1_UPPER = 0x0001;
inline constexpr WORD C1_LOWER = 0x0002;
inline constexpr WORD C1_SPACE = 0x0008;
inline constexpr WORD C1_BLANK = 0x0040;
inline constexpr WORD C1_ALPHA = 0x0100;

inline constexpr DWORD FORMAT_MESSAGE_IGNORE_INSERTS = 0x0200;
inline constexpr DWORD FORMAT_MESSAGE_FROM_SYSTEM = 0x1000;
inline constexpr DWORD FORMAT_MESSAGE_MAX_WIDTH_MASK = 0x00FF;

struct SECURITY_ATTRIBUTES;

HANDLE GetStdHandle(DWORD which);
BOOL GetStringTypeW(DWORD infoType, const wchar_t* text, int count, WORD* types);
DWORD FormatMessageW(DWORD flags, const void* source, DWORD messageId, DWORD languageId, wchar_t* buffer, DWORD size,
                     va_list* arguments);

LSTATUS RegOpenKeyExW(HKEY root, const wchar_t* subKey, DWORD options, REGSAM access, HKEY* key);
LSTATUS RegCreateKeyExW(HKEY root, const wchar_t* subKey, DWORD reserved, wchar_t* keyClass, DWORD options,
                        REGSAM access, const SECURITY_ATTRIBUTES* security, HKEY* key, DWORD* disposition);
LSTATUS RegQueryValueExW(HKEY key, const wchar_t* name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);
LSTATUS RegSetValueExW(HKEY key, const wchar_t* name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
LSTATUS RegDeleteValueW(HKEY key, const wchar_t* name);
LSTATUS RegCloseKey(HKEY key);
// NOLINTEND(readability-identifier-naming, cppcoreguidelines-macro-usage)
