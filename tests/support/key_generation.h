// Puts one key-table generation in force for the plug-in's code linked into
// a test program, and restores the previous one at scope end.
#pragma once

#include "keys/key_tables.h"
#include "plugin/plugin.h"

class KeyGenerationScope {
public:
    explicit KeyGenerationScope(bool current) : saved_(UseCurrentKeyTable) { UseCurrentKeyTable = current; }
    ~KeyGenerationScope() { UseCurrentKeyTable = saved_; }
    KeyGenerationScope(const KeyGenerationScope&) = delete;
    KeyGenerationScope& operator=(const KeyGenerationScope&) = delete;

private:
    bool saved_;
};

// The alias table of the generation in force, as the parser scans it.
inline int ActiveAliasCount() {
    return UseCurrentKeyTable ? CurrentAliasCount : LegacyAliasCount;
}
inline const wchar_t* ActiveAlias(int index) {
    return UseCurrentKeyTable ? CurrentKeyAliases[index].alias : LegacyKeyAliases[index].alias;
}
inline const wchar_t* ActiveAliasTarget(int index) {
    return UseCurrentKeyTable ? CurrentKeyAliases[index].name : LegacyKeyAliases[index].name;
}

inline const char* GenerationLabel(bool current) {
    return current ? "current" : "legacy";
}
